/*
 * Assembles the in-game scene from code: camera and background, the holders and lines of the play
 * field, the level controller, then the canvases, the result display and the messages. Each build
 * step returns the pointers that later steps wire into the controller or the result presentation,
 * so the order of the steps is fixed by what they need. The controller's object stays inactive
 * through all of this and is switched on last. Texts reach the result presentation as callbacks,
 * while most other parts are passed as plain pointers.
 */
#include "content/IngameScene.h"

#include "content/Animations.h"
#include "content/Art.h"
#include "content/DailyPages.h"
#include "content/FirePages.h"
#include "content/ResultDisplay.h"
#include "content/StartScenes.h"
#include "content/UiBuild.h"
#include "content/WorldLabel.h"
#include "framework/CameraBackdrop.h"
#include "framework/LocalizedText.h"
#include "framework/SoundPlayer.h"
#include "framework/SoundSwitches.h"
#include "gameplay/CrossingMarker.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/DrawLine.h"
#include "gameplay/FloatingText.h"
#include "gameplay/FloatingTextPool.h"
#include "gameplay/HintLine.h"
#include "gameplay/InfoLayer.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelSlicer.h"
#include "gameplay/ObjectBehaviour.h"
#include "gameplay/ObjectHolder.h"
#include "gameplay/PieceFillRect.h"
#include "gameplay/ResultPresentation.h"
#include "gameplay/ResultStarRow.h"
#include "gameplay/StarBar.h"
#include "gameplay/WowPopup.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/FileSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "screens/LevelListPage.h"
#include "screens/LevelScreens.h"
#include "screens/SceneStarts.h"

namespace game
{

namespace
{

// The defaults describe a plain white, active sprite at the origin, so a caller names only what
// differs. Designated initializers must follow the order of declaration, so moving a field here
// breaks the calls that name it.
struct SpriteDesc
{
    const char* name = "Sprite";
    eng::SpritePtr sprite;
    eng::Vector3 position;
    eng::Color color = eng::Color::White();
    const char* layer = "Default";
    int order = 0;
    bool active = true;
    eng::SpriteDrawMode drawMode = eng::SpriteDrawMode::Simple;
    eng::Vector2 size{1, 1};
};

// The position is local to `parent`, or to the scene when there is none. The active flag is
// applied last, once the renderer is fully set up, and the renderer is returned so that callers
// can add more components to its object.
eng::SpriteRenderer* MakeSprite(const SpriteDesc& s, eng::Transform* parent = nullptr)
{
    eng::GameObject* go = eng::GameObject::Create(s.name, parent);
    go->transform()->SetLocalPosition(s.position);
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    sr->sprite = s.sprite;
    sr->color = s.color;
    sr->drawMode = s.drawMode;
    sr->size = s.size;
    sr->SetSortingLayerName(s.layer);
    sr->SetSortingOrder(s.order);
    go->SetActive(s.active);
    return sr;
}

// The camera and what it shows behind the level: a gradient over the whole window and a plate.
void BuildCameraAndBackground()
{
    eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    // The camera stands back at z = -10, while the plate and the holders lie at z = 0 in front of
    // it.
    camGo->transform()->SetLocalPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<eng::Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = eng::Color::Hex(0xFCE9D8FF);

    // A soft warm gradient behind everything, over the whole window whatever its shape.
    MakeSprite({.name = "Background",
                .sprite = art::Gradient(eng::Color::Hex(0xFFF3E6FF), eng::Color::Hex(0xF7C9B6FF)),
                .layer = "Background",
                .drawMode = eng::SpriteDrawMode::Sliced})
        ->gameObject()
        ->AddComponent<fw::CameraBackdrop>();
    // Shares the "Background" layer with the gradient, whose order is the default 0. Order 1 puts
    // the plate on top of it, and the alpha of 0.55 lets the gradient show through.
    MakeSprite({.name = "Plate",
                .sprite = art::SoftDot(),
                .position = {0, -0.4f, 0},
                .color = {1, 1, 1, 0.55f},
                .layer = "Background",
                .order = 1,
                .drawMode = eng::SpriteDrawMode::Sliced,
                .size = {6.2f, 6.2f}});
}

// The parts of the play field the level controller works with.
struct PlayField
{
    ObjectHolder* holder01 = nullptr; // the live object's
    ObjectHolder* holder02 = nullptr; // the next object's
    DrawLine* drawLine = nullptr;
    HintLine* hintLine = nullptr;
};

// The two object holders, the swipe line and the hint bar.
PlayField BuildPlayField()
{
    // The second holder is made active and keeps the component's default settings. Only the first
    // is assembled with its own offset and motion.
    eng::GameObject* holder2 = eng::GameObject::Create("ObjHolder02");
    auto* mover2 = holder2->AddComponent<ObjectHolder>();
    // Created inactive so that the component is assembled before the object can come alive. None
    // of the builders here switches it on directly; it goes to the level controller as it is.
    eng::GameObject* holder = eng::GameObject::CreateInactive("ObjHolder01");
    holder->transform()->SetLocalPosition({0, 0.3f, 0});
    auto* mover = holder->AddComponent<ObjectHolder>();
    // The offset is 7 units to the right of the holder's place. Back easing on the way out runs
    // slightly past its target and then settles.
    mover->Assemble({.hideOffset = {7, 0, 0},
                     .moveSettings = {.m_type = fw::Motion::Easing::EasingType::Back,
                                      .m_movType = fw::Motion::MotionType::Out,
                                      .m_speedFactor = 2}});

    eng::GameObject* lineGo = eng::GameObject::Create("SwipeLine");
    auto* lr = lineGo->AddComponent<eng::LineRenderer>();
    // Cap vertices round off the ends of the line; with none the ends would be cut square.
    lr->numCapVertices = 8;
    lr->SetColor(eng::Color::White());
    lr->SetSortingLayerName("Foreground");
    // The audio source sits on the same object as DrawLine but is not passed to Assemble, which
    // gets only the line and the two clips. Keep both components on one object.
    lineGo->AddComponent<eng::AudioSource>();
    auto* drawLine = lineGo->AddComponent<DrawLine>();
    drawLine->Assemble({.line = lr,
                        .downSound = eng::AudioClip::Load("sounds/line_down.wav"),
                        .moveSound = eng::AudioClip::Load("sounds/line_move.wav")});

    // The hint bar: drawn between two markers once a hint gives it the perfect-cut points.
    eng::GameObject* hintGo = eng::GameObject::Create("HintLine");
    auto* hint = hintGo->AddComponent<HintLine>();
    // Sliced drawing keeps the rounded corners in shape when the bar is made longer, where a plain
    // sprite would stretch them. Order 2 places it above things of lower order in the foreground
    // layer.
    eng::SpriteRenderer* bar = MakeSprite({.name = "HintBar",
                                           .sprite = art::RoundedRect(),
                                           .color = {1, 1, 1, 0.75f},
                                           .layer = "Foreground",
                                           .order = 2,
                                           .drawMode = eng::SpriteDrawMode::Sliced,
                                           .size = {0.14f, 1}},
                                          hintGo->transform());
    hint->Assemble({.bar = bar});
    // These pointers are borrowed: the objects belong to the scene, and the struct only carries
    // them to the next build step.
    return {.holder01 = mover, .holder02 = mover2, .drawLine = drawLine, .hintLine = hint};
}

// The level controller and the parts of the scene it drives, left inactive.
struct LevelParts
{
    eng::GameObject* ctrl = nullptr;
    LevelController* level = nullptr;
    ResultPresentation* shown = nullptr;
};

// The two markers where the line crosses the object's outline, right or wrong.
void BuildCrossingMarkers(LevelController* level, eng::GameObject* ctrl)
{
    // Each icon is made once and shared by both markers.
    const eng::SpritePtr right = art::Icon("check", 0.42f), wrong = art::Icon("cross", 0.42f);
    for (int i = 0; i < 2; ++i)
    {
        // Starts with the right icon and hidden. Order 10 keeps it above the hint bar, which has
        // order 2 in the same layer.
        eng::SpriteRenderer* sr = MakeSprite({.name = i == 0 ? "ColliderPoint0" : "ColliderPoint1",
                                              .sprite = right,
                                              .layer = "Foreground",
                                              .order = 10,
                                              .active = false},
                                             ctrl->transform());
        auto* cp = sr->gameObject()->AddComponent<CrossingMarker>();
        cp->Assemble({.rightIcon = right, .wrongIcon = wrong});
        // Called by hand because the marker is put together in code, and only after Assemble, so
        // that it runs with both icons set.
        cp->OnValidate();
        level->AddCrossingMarker(cp);
    }
}

// The level controller with its slicer, its result presentation and its screens, the crossing
// markers, the cut effect and the tutorial hand.
LevelParts BuildLevelController(ObjectHolder* mover, ObjectHolder* mover2, DrawLine* drawLine, HintLine* hint)
{
    // Inactive until the end of BuildIngameScene: the components added here refer to each other
    // and to parts built later, and they must not start running half wired.
    eng::GameObject* ctrl = eng::GameObject::CreateInactive("LevelController");
    auto* slicer = ctrl->AddComponent<LevelSlicer>();
    auto* level = ctrl->AddComponent<LevelController>();
    auto* shown = ctrl->AddComponent<ResultPresentation>();
    auto* screens = ctrl->AddComponent<LevelScreens>();
    // The link goes both ways: the screens serve the level, and the level sends its events to the
    // screens. Both sit on the same object, so neither outlives the other.
    screens->Serve(level);
    // The list page is given as a type and not as an instance, so it need not exist yet.
    screens->SetLevelListPage(typeid(LevelListPage));
    level->SetEvents(screens);
    // The holders and both lines come from BuildPlayField, which therefore has to run first. The
    // slicer and the result presentation are components of this same object.
    level->Assemble({.holder = mover,
                     .secondHolder = mover2,
                     .drawLine = drawLine,
                     .hintLine = hint,
                     .slicer = slicer,
                     .result = shown});
    BuildCrossingMarkers(level, ctrl);

    // The cut effect is optional. When none can be built the controller is just not given one;
    // otherwise it is handed over hidden.
    if (eng::SkeletonAnimation* fx = BuildCutEffect(ctrl->transform()))
    {
        fx->gameObject()->SetActive(false);
        level->UseCutSlash(fx);
    }

    // Same rule as for the cut effect: no hand, no call, and an existing hand starts hidden.
    if (eng::SkeletonAnimation* hand = BuildTutorialHand(ctrl->transform()))
    {
        hand->gameObject()->SetActive(false);
        level->UseTutorialHand(hand);
    }
    return {.ctrl = ctrl, .level = level, .shown = shown};
}

// The canvases over the play field.
struct InfoLayers
{
    eng::Canvas* canvas = nullptr;        // the information layer
    eng::Transform* ui = nullptr;         // its transform
    eng::Transform* labelLayer = nullptr; // the shares beside the pieces
};

// Joins two spaces: the share markers are world objects under the controller, and the texts that
// follow them live on a canvas. That is why both `ctrl` and the canvas are needed here.
InfoLayers BuildInfoLayers(LevelController* level, ResultPresentation* shown, eng::GameObject* ctrl)
{
    // The interface over the play field: the level caption, the two shares and the verdicts.
    eng::Canvas* canvas = MakeCanvas("InfoCanvas", 10);
    eng::Transform* ui = canvas->transform();
    eng::Text* caption = MakeText({.name = "LevelText",
                                   .key = "LEVEL_CAPTION",
                                   .args = {"1"},
                                   .size = 84,
                                   .anchor = {0.5f, 1},
                                   .position = {0, -230}},
                                  ui);
    eng::Text* labels[2] = {};
    ResultPresentation::Labels shownLabels;
    for (int i = 0; i < 2; ++i)
    {
        // An empty object marking a place in the world. It starts hidden and is given to the
        // result presentation, while the text made below follows it on the canvas.
        eng::GameObject* marker =
            eng::GameObject::Create(i == 0 ? "Obj1Percentage" : "Obj2Percentage", ctrl->transform());
        marker->SetActive(false);
        shownLabels.markers[i] = marker->transform();
        // The index ties everything together: text i follows marker i, and the same number is the
        // `which` that setText receives.
        labels[i] = MakeText({.name = i == 0 ? "Obj1PercentText" : "Obj2PercentText",
                              .key = "PERCENT",
                              .args = {"0"},
                              .size = 96,
                              .box = {420, 140}},
                             ui);
        labels[i]->gameObject()->AddComponent<WorldLabel>()->Follow(marker->transform(), labels[i]);
    }
    // The shares are numbers written as they come; the caption is a text by key.
    shownLabels.setText =
        [l0 = eng::Ref<eng::Text>(labels[0]), l1 = eng::Ref<eng::Text>(labels[1])](int which, const std::string& text)
    { fw::SetVerbatim(which == 0 ? l0.Get() : l1.Get(), text); };
    shownLabels.setCaption =
        [caption = eng::Ref<eng::Text>(caption)](const std::string& key, const std::vector<std::string>& args)
    {
        // An empty key means "no caption". It is written as plain empty text, so no text is looked
        // up under an empty key.
        if (key.empty())
            fw::SetVerbatim(caption.Get(), "");
        else
            fw::SetLocalized(caption.Get(), key, args);
    };
    // The labels are moved away here, so the markers and both callbacks must be in place before
    // this line.
    shown->UseLabels(std::move(shownLabels));
    // Which way of playing this is, small over everything else at the top.
    level->UseModeCaption(MakeText({.name = "GameModeText",
                                    .key = ModeCaption(PlayMode::ClassicMode),
                                    .size = 42,
                                    .color = {0.45f, 0.24f, 0.15f, 0.8f},
                                    .outline = eng::Color::Clear(),
                                    .anchor = {0.5f, 1},
                                    .position = {0, -72},
                                    .box = {560, 70}},
                                   ui));
    BuildFireModeDisplay(ui);
    BuildDailyModeDisplay(ui);
    // The shares beside the pieces stay bright when the information layer steps back.
    eng::Transform* labelLayer = MakeCanvas("LabelCanvas", 15)->transform();
    // The texts were made on the information canvas and only change parent here, so the pointers
    // held by WorldLabel and by the callbacks stay good. Passing false keeps their local placement
    // instead of their world one.
    for (eng::Text* label : labels)
        label->transform()->SetParent(labelLayer, false);
    return {.canvas = canvas, .ui = ui, .labelLayer = labelLayer};
}

// The cut result on screen, handed to the result presentation.
void ConnectResultDisplay(ResultPresentation* shown, eng::Canvas* canvas)
{
    // The display is built around the information canvas, so BuildInfoLayers must have run. In the
    // paired lists below, the first entry belongs to piece one and the second to piece two;
    // swapping one list alone would mix up the pieces.
    const ResultDisplay result = BuildResultDisplay({.infoLayer = canvas});
    shown->Assemble({.infoLayer = result.infoLayer,
                     .starBar = result.starBar,
                     .starRow = result.starRow,
                     .nopePopup = result.nopePopup,
                     .goodJobPopup = result.goodJobPopup,
                     .perfectPopup = result.perfectPopup,
                     .pieceRects = {result.rectRenderer01, result.rectRenderer02},
                     .pieceFills = {result.fillRect01, result.fillRect02},
                     .starPopups = {result.floatingTexts[0], result.floatingTexts[1], result.floatingTexts[2]},
                     .floatingTexts = result.floatingTextPool,
                     .wowBadge = result.wowBadge});
    // Each fill frame rides on its piece rectangle.
    for (auto [fill, rect] :
         {std::pair{result.fillRect01, result.rectRenderer01}, std::pair{result.fillRect02, result.rectRenderer02}})
        if (fill && rect)
        {
            // With the rectangle as parent and a local position of zero, the frame lies exactly on
            // it and follows every move. The pair is skipped when either half is missing.
            fill->transform()->SetParent(rect->transform(), false);
            fill->transform()->SetLocalPosition({0, 0, 0});
        }
}

// The texts the level controller shows now and then: the first tutorial and "more levels soon".
void BuildLevelMessages(LevelController* level, eng::Transform* ui, eng::Transform* labelLayer)
{
    // Placed on the label canvas, so it stays bright along with the shares, whereas the "more
    // levels" text goes on the information canvas. Both start hidden, and the controller is given
    // their objects to show.
    eng::GameObject* firstTutorial = MakeText({.name = "FirstTUT",
                                               .key = "TUTORIAL_FIRST",
                                               .size = 68,
                                               .anchor = {0.5f, 0},
                                               .position = {0, 330},
                                               .box = {1000, 160},
                                               .active = false},
                                              labelLayer)
                                         ->gameObject();
    eng::GameObject* moreLevelsSoon =
        MakeText({.name = "MoreObjsText", .key = "MORE_LEVELS_SOON", .size = 72, .active = false}, ui)->gameObject();
    level->UseMessages(firstTutorial, moreLevelsSoon);
}

} // namespace

// The scene argument is not used: the objects are created without naming a scene.
void BuildIngameScene(eng::Scene&)
{
    AddGameSceneServices();
    UseLevelListBackdrop(true); // the list opens over the level
    eng::GameObject::Create("IngameSceneStart")->AddComponent<IngameSceneStart>();

    BuildCameraAndBackground();
    const PlayField field = BuildPlayField();
    const LevelParts parts = BuildLevelController(field.holder01, field.holder02, field.drawLine, field.hintLine);
    // Needs the controller's object as parent for the share markers, and its result presentation
    // to receive the labels.
    const InfoLayers layers = BuildInfoLayers(parts.level, parts.shown, parts.ctrl);
    ConnectResultDisplay(parts.shown, layers.canvas);
    BuildLevelMessages(parts.level, layers.ui, layers.labelLayer);
    // Must stay last. Activating earlier would let the controller run before its labels, result
    // display and messages are connected.
    parts.ctrl->SetActive(true);
}

} // namespace game
