/*
 * Builds a small scene by code alone: a camera, a gradient background, a given number of drifting
 * food pictures, a textured hexagon and a line. One builder makes that world from a sprite count
 * and can be called by itself; the scene builder calls it with 24 and adds a canvas with a title
 * and a counting button. After building, each picture is moved by its own component, and the count
 * lives with the button's listener.
 */
#include "content/DemoScene.h"

#include "content/Art.h"
#include "content/UiBuild.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

#include <memory>

#include <cmath>
#include <string>
#include <vector>

namespace game
{

namespace
{

// Drifts and spins gently so every frame has work to do.
class Drifter : public eng::Component
{
  public:
    // Moves at `velocity` (bouncing off the edges) and turns `spin` degrees a second.
    void Drift(eng::Vector3 velocity, float spin)
    {
        m_velocity = velocity;
        m_spin = spin;
    }

  protected:
    void Update() override
    {
        eng::Transform* t = transform();
        // Scaled by the frame time, so the speed is in units a second whatever the frame rate.
        eng::Vector3 p = t->localPosition() + m_velocity * eng::Time::deltaTime();
        if (std::fabs(p.x) > 3.2f)
            m_velocity.x = -m_velocity.x;
        if (std::fabs(p.y) > 5.2f)
            m_velocity.y = -m_velocity.y;
        t->SetLocalPosition(p);
        eng::Vector3 e = t->localEulerAngles();
        e.z += m_spin * eng::Time::deltaTime();
        t->SetLocalEulerAngles(e);
    }

  private:
    eng::Vector3 m_velocity;
    float m_spin = 0;
};

// The sprite loop picks by i % 8, so that 8 must match the length of this list: sprite 9 gets
// entry 1, the banana.
const char* kPictures[] = {"apple", "banana", "kiwi", "cheese", "carrot", "broccoli", "pear", "tomato"};

} // namespace

void BuildDemoSceneWith(int sprites)
{
    // Set before any renderer below asks for a layer by name; the list runs from back to front.
    eng::SortingLayers::Set({"Background", "Default", "Object", "Foreground", "UI"});
    eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetLocalPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<eng::Camera>();
    cam->backgroundColor = eng::Color::Hex(0xDDEFF7FF);

    eng::GameObject* bg = eng::GameObject::Create("Background");
    auto* bgr = bg->AddComponent<eng::SpriteRenderer>();
    bgr->sprite = art::Gradient(eng::Color::Hex(0xE8F6FFFF), eng::Color::Hex(0xB9DDF0FF));
    bgr->drawMode = eng::SpriteDrawMode::Sliced;
    bgr->size = {14, 12};
    bgr->SetSortingLayerName("Background");

    for (int i = 0; i < sprites; ++i)
    {
        eng::GameObject* go = eng::GameObject::Create("Sprite" + std::to_string(i));
        // Starts within 3 by 5 units of the centre, inside the limits of 3.2 and 5.2 that Drifter
        // tests.
        go->transform()->SetLocalPosition({eng::Random::Range(-3.0f, 3.0f), eng::Random::Range(-5.0f, 5.0f), 0});
        const float s = eng::Random::Range(0.15f, 0.35f);
        go->transform()->SetLocalScale({s, s, 1});
        auto* sr = go->AddComponent<eng::SpriteRenderer>();
        // A picture that fails to load leaves the renderer without a sprite, while the object is
        // still made and moves.
        if (auto tex = eng::Texture::Load(std::string("levels/textures/") + kPictures[i % 8] + ".png"))
            sr->sprite = eng::Sprite::Create(tex, 128.0f);
        sr->SetSortingOrder(i);
        auto* d = go->AddComponent<Drifter>();
        // A named value rather than an argument in place: braces evaluate left to right, but the
        // order between two arguments is left open by the language, so this way the random numbers
        // are drawn in the same order on any compiler.
        const eng::Vector3 velocity{eng::Random::Range(-0.8f, 0.8f), eng::Random::Range(-0.8f, 0.8f), 0};
        d->Drift(velocity, eng::Random::Range(-40.0f, 40.0f));
    }

    // A textured mesh: a hexagon cut from the apple picture, drawn as a triangle fan.
    eng::GameObject* meshGo = eng::GameObject::Create("Mesh");
    meshGo->transform()->SetLocalPosition({0, 1.2f, 0});
    auto mesh = eng::Mesh::Create("DemoMesh");
    std::vector<eng::Vector3> v{{0, 0, 0}};
    std::vector<eng::Vector2> uv{{0.5f, 0.5f}};
    std::vector<int> tri;
    for (int k = 0; k < 6; ++k)
    {
        const float a = k * eng::kPi / 3;
        v.push_back({std::cos(a) * 1.6f, std::sin(a) * 1.6f, 0});
        // The radius of 0.4 around 0.5 keeps the corners between 0.1 and 0.9, inside the picture.
        uv.push_back({0.5f + std::cos(a) * 0.4f, 0.5f + std::sin(a) * 0.4f});
        // Vertex 0 is the centre and the remainder closes the fan: k = 0 gives 0, 1, 2 and k = 5
        // gives 0, 6, 1.
        tri.insert(tri.end(), {0, 1 + k, 1 + (k + 1) % 6});
    }
    mesh->SetVertices(v);
    mesh->SetUVs(uv);
    mesh->SetTriangles(tri);
    mesh->RecalculateBounds();
    meshGo->AddComponent<eng::MeshFilter>()->mesh = mesh;
    auto* mr = meshGo->AddComponent<eng::MeshRenderer>();
    mr->SetSharedMaterial(eng::Material::Create("Sprites/Default", eng::Texture::Load("levels/textures/apple.png")));
    mr->SetSortingLayerName("Object");

    // A line with round caps and corners.
    eng::GameObject* lineGo = eng::GameObject::Create("Line");
    auto* lr = lineGo->AddComponent<eng::LineRenderer>();
    // The count comes first, so that the indexes 0 to 3 exist when they are set.
    lr->SetPositionCount(4);
    lr->SetPosition(0, {-2.2f, -1.4f, 0});
    lr->SetPosition(1, {-0.6f, -0.4f, 0});
    lr->SetPosition(2, {0.8f, -1.8f, 0});
    lr->SetPosition(3, {2.2f, -0.6f, 0});
    lr->startWidth = 0.12f;
    lr->endWidth = 0.12f;
    lr->startColor = eng::Color::Hex(0xFF7A59FF);
    lr->endColor = eng::Color::Hex(0x4C6FFFFF);
    lr->numCapVertices = 8;
    lr->numCornerVertices = 6;
    lr->SetSortingLayerName("Foreground");
}

void BuildDemoScene(eng::Scene&)
{
    BuildDemoSceneWith(24);
    // A text and a button: each press counts.
    eng::Canvas* canvas = eng::CreateCanvas("DemoCanvas", 10);
    MakeText({.name = "DemoTitle",
              .text = "Tovara <sprite=0> <size=80%>engine demo</size>",
              .size = 96,
              .anchor = {0.5f, 1},
              .position = {0, -200},
              .box = {1040, 200}},
             canvas->transform());
    eng::RectTransform* rt = eng::CreateUiObject("DemoButton", canvas->transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                                 {0, 260}, {560, 170});
    auto* image = rt->gameObject()->AddComponent<eng::UiImage>();
    image->sprite = art::RoundedRect();
    image->type = eng::ImageType::Sliced;
    image->color = eng::Color::Hex(0xFF8A3DFF);
    auto* button = rt->gameObject()->AddComponent<eng::Button>();
    eng::Text* label =
        MakeText({.name = "DemoButtonText", .text = "Press me", .size = 72, .box = {520, 150}}, rt->transform());
    // Shared, as this listener could not change an int it captured by value: copies of the
    // listener count in the same number, which lives as long as they do.
    auto presses = std::make_shared<int>(0);
    button->onClick.AddListener(
        [presses, label = eng::Ref<eng::Text>(label)]
        {
            ++*presses;
            // The listener may outlive the text, so the Ref is tested at each press.
            if (label)
                label->SetText("Pressed " + std::to_string(*presses) + "x");
        });
}

} // namespace game
