// The optional central picker: while it is active, the enabled pages' RadiusPickers stop
// answering the event system themselves; the set runs each of them and reports only the best
// hit of all. A touch inside a control proper beats one that only lands in an enlargement,
// a nearer control beats a farther one, and then the page drawn on top wins.
#pragma once

#include "platform/ui/Raycaster.h"

#include <vector>

namespace game
{

class RadiusPicker;

struct RadiusPickerResult
{
    eng::PointerEventData m_eventData;
    RadiusPicker* m_rayCaster = nullptr;
    std::vector<eng::RaycastResult> m_list;
};

class RadiusPickerSet final : public eng::BaseRaycaster
{
  public:
    static constexpr int kPoolSize = 50;

    // The active set, or null.
    static RadiusPickerSet* Find();

    void Raycast(const eng::PointerEventData& e, std::vector<eng::RaycastResult>& out) override;
    // Pickers add themselves when enabled and leave when disabled.
    void AddToList(RadiusPicker* r);
    void RemoveFromList(RadiusPicker* r);
    // Appends the first hit of the best kept record.
    void GetBestRaycastResult(std::vector<eng::RaycastResult>& out);

    const std::vector<RadiusPicker*>& enabledPickers() const { return m_enabledList; }
    size_t pooled() const { return m_pool.size(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // Negative when a's hit beats b's.
    int Compare(const RadiusPickerResult& a, const RadiusPickerResult& b) const;
    RadiusPickerResult Take();
    void Return(RadiusPickerResult&& r);

    std::vector<RadiusPickerResult> m_pool;
    std::vector<RadiusPicker*> m_enabledList;
    std::vector<RadiusPickerResult> m_rayCasterResults;
};

} // namespace game
