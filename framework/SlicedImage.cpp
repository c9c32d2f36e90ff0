/*
 * Rebuilds the image's sprite with borders, once; a start that finds no image or sprite is not
 * retried.
 */
#include "framework/SlicedImage.h"

#include "platform/ui/UiImage.h"

namespace fw
{

void SlicedImage::Start()
{
    if (m_started)
        return;
    m_started = true;
    eng::UiImage* img = GetComponent<eng::UiImage>();
    if (!img || !img->sprite)
        return;
    const eng::SpritePtr& old = img->sprite;
    eng::SpritePtr sliced = eng::Sprite::Create(old->texture(), old->rect(), {0.5f, 0.5f}, 100.0f, m_border);
    if (!sliced)
        return;
    // old is a reference to img->sprite, so the name must be copied before that pointer is
    // replaced.
    sliced->name = old->name;
    img->sprite = std::move(sliced);
    img->type = eng::ImageType::Sliced;
}

} // namespace fw
