/*
 * Fills the scenes that come before play: the two forms of the logo, the loading line, the home
 * screen and the level list. The logo scenes share BuildLogo and differ in the component that
 * leads on from it. The home and level list scenes first call AddGameSceneServices, which sets up
 * layers, catalogue, loader, sound, input and messages, and then add a camera, a backdrop and
 * their own manager. That order matters, since hiding the level list's backdrop needs the page
 * handler to exist already.
 */
#include "content/StartScenes.h"

#include "content/Art.h"
#include "content/CatalogueSetup.h"
#include "content/PageParts.h"
#include "content/UiBuild.h"
#include "content/UiRoot.h"
#include "framework/CameraBackdrop.h"
#include "framework/LogoLoader.h"
#include "framework/SoundPlayer.h"
#include "gameplay/FloatingText.h"
#include "gameplay/RewardedVideoFlow.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/LevelCatalogue.h"
#include "screens/GameLoader.h"
#include "screens/LevelListPage.h"
#include "screens/PageHandler.h"
#include "screens/SceneStarts.h"

namespace game
{

namespace
{

// Stands back at z = -10 so that the pictures and world canvases at z = 0 lie in front of it.
void MakeCamera(eng::Color background)
{
    eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetLocalPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<eng::Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = background;
}

// The layer name must match the first entry in SetSortingLayers, which keeps the backdrop behind
// everything else.
eng::SpriteRenderer* MakeBackdrop(eng::Color top, eng::Color bottom)
{
    eng::GameObject* go = eng::GameObject::Create("Background");
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    sr->sprite = art::Gradient(top, bottom);
    sr->drawMode = eng::SpriteDrawMode::Sliced;
    sr->SetSortingLayerName("Background");
    go->AddComponent<fw::CameraBackdrop>(); // the whole window, whatever its shape
    return sr;
}

// When the texture cannot be loaded, the object is still made, only without a sprite, so the scene
// goes on building. A higher ppu makes the picture smaller.
eng::SpriteRenderer* MakePicture(const char* name, const std::string& texture, float ppu, eng::Vector3 pos, float angle,
                                 int order)
{
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles({0, 0, angle});
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    if (eng::TexturePtr tex = eng::Texture::Load(texture))
        sr->sprite = eng::Sprite::Create(tex, ppu);
    sr->SetSortingLayerName("Object");
    sr->SetSortingOrder(order);
    return sr;
}

// The one sound player of the game, kept across scenes.
void EnsureSoundPlayer()
{
    if (fw::SoundPlayer::Find())
        return;
    eng::GameObject* go = eng::GameObject::Create("SoundPlayer");
    // If the table cannot be read, no SoundPlayer component is added, so the check above finds
    // none in the next scene and reading is tried again. An error in the table's content is
    // logged, but the player stays with whatever was loaded.
    std::string text, error;
    if (eng::ReadText(eng::AssetPath("sounds/sounds.json"), text).ok)
    {
        auto* m = go->AddComponent<fw::SoundPlayer>();
        m->sounds = fw::LoadSoundTable(text, &error);
        if (!error.empty())
            eng::LogError(error);
        // Has to come after the table is assigned, as it works from those sounds.
        m->Preload();
    }
    else
        eng::LogError("cannot read the sound table sounds/sounds.json");
}

// The game's messages ("ADS NOT AVAILABLE!") rise over the middle of the play field and fade.
FloatingText* MakeMessageText()
{
    eng::GameObject* go = eng::GameObject::Create("MessageText");
    auto* canvas = go->AddComponent<eng::Canvas>();
    canvas->SetRenderMode(eng::RenderMode::WorldSpace);
    // Foreground lies over the Object layer, so a message is not hidden by the pieces.
    canvas->SetSortingLayerName("Foreground");
    canvas->SetSortingOrder(50);
    auto* rt = go->GetComponent<eng::RectTransform>();
    if (!rt)
        rt = go->AddComponent<eng::RectTransform>();
    // Comes to 5 by 0.8 world units at the scale below.
    rt->SetSizeDelta({1000, 160});
    go->transform()->SetLocalPosition({0, 1.2f, 0});
    go->transform()->SetLocalScale({0.005f, 0.005f, 1}); // 200 canvas units per world unit
    MakeText({.name = "Text", .size = 84, .box = {1000, 160}}, go->transform());
    auto* message = go->AddComponent<FloatingText>();
    message->OnValidate();
    go->SetActive(false);
    return message;
}

} // namespace

// Does nothing, without a message, when the handler, the page or its background is absent. Callers
// therefore run it after AddGameSceneServices, whose loader receives BuildUiRoot.
void UseLevelListBackdrop(bool own)
{
    if (PageHandler* h = PageHandler::Find())
        if (LevelListPage* list = h->GetMenu<LevelListPage>())
            if (eng::GameObject* bg = list->parts().background.Get())
                bg->SetActive(own);
}

// Listed from back to front. Renderers choose a layer by these exact names, so a renamed entry
// must be changed there too.
void SetSortingLayers() { eng::SortingLayers::Set({"Background", "Default", "Object", "Foreground", "UI"}); }

// Needed at the start of each scene that uses the game's pages.
void AddGameSceneServices()
{
    SetSortingLayers();
    std::string error;
    // A failure is logged and the set-up continues, with the loader given a null catalogue.
    LevelCatalogue* catalogue = EnsureCatalogue(error);
    if (!catalogue)
        eng::LogError(error);
    // Created inactive so that its start-up steps cannot run before the parts and the catalogue
    // are set.
    eng::GameObject* loaderGo = eng::GameObject::CreateInactive("GameLoader");
    auto* loader = loaderGo->AddComponent<GameLoader>();
    loader->SetParts({.buildUiRoot = BuildUiRoot, .gameIcon = art::Icon("play", 1)});
    loader->SetCatalogue(catalogue);
    loaderGo->SetActive(true); // runs the start-up steps now, before the rest of the scene
    EnsureSoundPlayer();

    eng::GameObject* events = eng::GameObject::Create("EventSystem");
    events->AddComponent<eng::EventSystem>();
    auto* videos = eng::GameObject::Create("GameManager")->AddComponent<RewardedVideoFlow>();
    // The message object is made once, when this handler is assigned, not for each message. The
    // handler holds a Ref and checks it, so a message arriving after the object is destroyed is
    // dropped.
    videos->m_showText = [message = eng::Ref<FloatingText>(MakeMessageText())](const std::string& text)
    {
        if (FloatingText* m = message.Get())
            m->ShowText(text, eng::Color::White(), 1, 0);
    };
}

namespace
{

// The maker's logo with its jingle; the flow out of it is added by the caller.
void BuildLogo()
{
    SetSortingLayers();
    eng::GameObject* jingleGo = eng::GameObject::Create("LogoJingle");
    // The clip is in place before LogoJingle joins the same object.
    jingleGo->AddComponent<eng::AudioSource>()->SetClip(eng::AudioClip::Load("sounds/logo_jingle.wav"));
    jingleGo->AddComponent<fw::LogoJingle>();

    MakeCamera(eng::Color::Hex(0x2B1D2EFF));
    MakeBackdrop(eng::Color::Hex(0x3D2A44FF), eng::Color::Hex(0x1E1422FF));
    // The maker's mark: a kiwi cut clean in two, the halves leaning apart.
    MakePicture("LogoLeft", "levels/textures/kiwi.png", 150, {-0.35f, 0.9f, 0}, 12, 0);
    // The same texture as the left half, with position and tilt mirrored; the higher order settles
    // which half lies on top where they overlap.
    MakePicture("LogoRight", "levels/textures/kiwi.png", 150, {0.35f, 0.9f, 0}, -12, 1);
    eng::Canvas* canvas = MakeCanvas("LogoCanvas", 0);
    MakeText({.name = "LogoText", .key = "GAME_NAME", .size = 150, .position = {0, -280}, .box = {1000, 220}},
             canvas->transform());
    MakeText({.name = "LogoTagline",
              .key = "GAME_TAGLINE",
              .size = 56,
              .color = eng::Color::Hex(0xF3D9C6FF),
              .outline = eng::Color::Clear(),
              .bold = false,
              .position = {0, -420},
              .box = {1000, 100}},
             canvas->transform());
}

} // namespace

void BuildLogoScene(eng::Scene&)
{
    BuildLogo();
    eng::GameObject::Create("FirstLoader")->AddComponent<fw::LogoLoader>();
}

// Shows the same picture as BuildLogoScene, but here LogoSequence is told the name of the next
// scene.
void BuildLogoFadeScene(eng::Scene&)
{
    BuildLogo();
    eng::GameObject::Create("LogoHandler")->AddComponent<fw::LogoSequence>()->SetNextScene("IngameScene");
}

// Makes no camera and sets no layers, relying on those of the logo scene. Its canvas order of 5
// puts the line above the logo canvas at 0.
void BuildLoadingScene(eng::Scene&)
{
    // Loaded beside the logo, which stays on screen; this scene only adds a line of text.
    eng::Canvas* canvas = MakeCanvas("LoadingCanvas", 5);
    MakeText({.name = "LoadingText",
              .key = "LOADING",
              .size = 60,
              .color = eng::Color::Hex(0xF3D9C6FF),
              .outline = eng::Color::Clear(),
              .bold = false,
              .anchor = {0.5f, 0},
              .position = {0, 200},
              .box = {800, 100}},
             canvas->transform());
    eng::GameObject::Create("LoadingGame")->AddComponent<LoadingLoader>();
}

// The manager is added last, when the services, camera and backdrop it may need are there.
void BuildHomeScene(eng::Scene&)
{
    AddGameSceneServices();
    MakeCamera(eng::Color::Hex(0xFCE9D8FF));
    MakeBackdrop(ui::kMenuBackdropTop, ui::kMenuBackdropBottom);
    UseLevelListBackdrop(false); // the scene's own backdrop looks the same
    eng::GameObject::Create("HomeManager")->AddComponent<HomeManager>();
}

// Built like the home scene and differing only in the manager, so a change to the shared steps
// belongs in both.
void BuildSelectLevelScene(eng::Scene&)
{
    AddGameSceneServices();
    MakeCamera(eng::Color::Hex(0xFCE9D8FF));
    MakeBackdrop(ui::kMenuBackdropTop, ui::kMenuBackdropBottom);
    UseLevelListBackdrop(false); // the scene's own backdrop looks the same
    eng::GameObject::Create("SelectLevelManager")->AddComponent<SelectLevelManager>();
}

} // namespace game
