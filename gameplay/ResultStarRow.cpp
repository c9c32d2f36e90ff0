/*
 * Switches between the stars and the lose text of a result. SetStar sets the visibility of the
 * parts Assemble stored, skipping missing ones, and returns a waiting time; it does not wait
 * itself.
 */
#include "gameplay/ResultStarRow.h"

#include "platform/core/GameObject.h"

#include <algorithm>

namespace game
{

void ResultStarRow::Assemble(const Parts& parts)
{
    m_starsHolder = parts.starsHolder;
    m_stars.assign(parts.stars.begin(), parts.stars.end());
    m_loseText = parts.loseText;
}

const eng::GameObject* ResultStarRow::starsHolder() const { return m_starsHolder.Get(); }
const eng::GameObject* ResultStarRow::loseText() const { return m_loseText.Get(); }

const eng::GameObject* ResultStarRow::star(int i) const
{
    return i >= 0 && i < starCount() ? m_stars[static_cast<size_t>(i)].Get() : nullptr;
}

float ResultStarRow::SetStar(int n)
{
    // A negative count becomes 0, so it shows the lose text and returns no wait.
    n = std::max(n, 0);
    gameObject()->SetActive(true);
    for (size_t i = 0; i < m_stars.size(); ++i)
        if (eng::GameObject* star = m_stars[i].Get())
            star->SetActive(static_cast<int>(i) < n);
    if (eng::GameObject* lose = m_loseText.Get())
        lose->SetActive(n == 0);
    if (eng::GameObject* holder = m_starsHolder.Get())
        holder->SetActive(n > 0);
    // Two stars give 1 second; the count is not capped at the stars present.
    return static_cast<float>(n) * SECONDS_PER_STAR;
}

} // namespace game
