// The cut on real scene objects: crossings of a swipe, the slicer's pieces, and what the
// object does after the cut.
#include "content/LevelObjectFactory.h"
#include "gameplay/CutPiece.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/HintLine.h"
#include "gameplay/LevelSlicer.h"
#include "gameplay/PerfectPoints.h"
#include "gameplay/SliceEngine.h"
#include "gameplay/SliceGeometry.h"
#include "gameplay/SlicedSprite.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game;

using eng::Vector2;
using eng::Vector3;

namespace
{

// Only the name, texture and outline are filled in. The rest of the level data keeps its defaults,
// so a test that needs more, such as perfect points, adds it to the result.
LevelData Shape(std::vector<Vector2> outline)
{
    LevelData d;
    d.name = "shape";
    d.texture = "levels/textures/apple.png";
    d.outline = std::move(outline);
    return d;
}

// Two by two units, so its area is 4. The expected piece areas and masses further down are worked
// out from that number.
const std::vector<Vector2> kSquare{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
// A U opening upwards: two arms joined at the bottom.
const std::vector<Vector2> kU{{-1.5f, -1}, {1.5f, -1}, {1.5f, 1},  {0.5f, 1},
                              {0.5f, 0},   {-0.5f, 0}, {-0.5f, 1}, {-1.5f, 1}};

// The summed area of a mesh's triangles.
float MeshArea(const eng::Mesh& mesh)
{
    // Half the cross product of two sides gives a triangle's area. Taking it as an absolute value
    // per triangle makes the winding irrelevant, and it also means overlapping triangles are
    // counted twice, so a mesh that folds over itself sums to more than its outline.
    float sum = 0;
    // Adding to i, instead of subtracting from the unsigned size, keeps the test right for an
    // empty mesh.
    for (size_t i = 0; i + 2 < mesh.triangles().size(); i += 3)
    {
        const Vector3 a = mesh.vertices()[mesh.triangles()[i]], b = mesh.vertices()[mesh.triangles()[i + 1]],
                      c = mesh.vertices()[mesh.triangles()[i + 2]];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

// Gives each test an empty scene with one slicer in it. Time, the engine hooks and the scene
// manager are shared by the whole process, so they are reset before every test, and time and
// scenes again after it.
struct CutTest : ::testing::Test
{
    LevelSlicer* cutter = nullptr;

    void SetUp() override
    {
        eng::SetLogEcho(false);
        eng::Time::Reset();
        eng::Engine::Get().hooks() = {};
        eng::SceneManager::Get().Reset();
        eng::SceneManager::Get().Register("Cut", [](eng::Scene&) {});
        eng::SceneManager::Get().LoadSceneNow("Cut");
        // Made after the scene is loaded, so that it lives in that scene and goes with it at the
        // reset in TearDown.
        cutter = eng::GameObject::Create("Cutter")->AddComponent<LevelSlicer>();
    }
    void TearDown() override
    {
        eng::SceneManager::Get().Reset();
        eng::Time::Reset();
    }
    // Moves the object to its place before activating it, so anything that runs on activation
    // already sees the final position. Outlines are in local space; swipes are given in world
    // space.
    static CuttableObject* Place(const std::vector<Vector2>& outline, Vector3 at = {})
    {
        eng::GameObject* root = BuildLevelObject(Shape(outline), {}, nullptr);
        root->transform()->SetLocalPosition(at);
        root->SetActive(true);
        return root->GetComponent<CuttableObject>();
    }
    // Steps the whole engine by sixtieths of a second. Destroyed objects go at the end of a frame,
    // so tests step at least once before they expect one to be missing.
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            eng::Engine::Get().Step(1.0f / 60);
    }
};

} // namespace

TEST_F(CutTest, CrossingCountOfASwipe)
{
    struct Case
    {
        const char* what;
        const std::vector<Vector2>* outline;
        Vector3 start, end;
        int count;
    };
    // For the square, the line y = 0 from x = -3 meets the left side at -1 and, if it goes on to x
    // = 3, the right side at 1. The diagonal swipe passes through the corner (1, 1), which belongs
    // to the top and the right side, hence 2. The U is met at x = -1.5, -0.5, 0.5 and 1.5, and
    // only the outer two are kept.
    const Case cases[] = {
        {"misses", &kSquare, {-3, 2, 0}, {3, 2, 0}, 0},
        {"ends inside", &kSquare, {-3, 0, 0}, {0, 0, 0}, 1},
        {"crosses", &kSquare, {-3, 0, 0}, {3, 0, 0}, 2},
        {"through an outline point, counted by both edges", &kSquare, {1.5f, 1.5f, 0}, {0, 0, 0}, 2},
        {"four crossings keep the nearest to each end", &kU, {-3, 0.5f, 0}, {3, 0.5f, 0}, 2},
    };
    for (const Case& c : cases)
    {
        CuttableObject* obj = Place(*c.outline, {0, 0, 0});
        std::vector<Vector3> pts;
        EXPECT_EQ(obj->GetCutPointNumber(c.start, c.end, pts), c.count) << c.what;
        EXPECT_EQ(static_cast<int>(pts.size()), c.count) << c.what;
        if (c.outline == &kU && c.count == 2)
        {
            EXPECT_NEAR(pts[0].x, -1.5f, 1e-4) << "nearest to the start first";
            EXPECT_NEAR(pts[1].x, 1.5f, 1e-4);
        }
        // The object has to be gone before the next case places its own at the same spot, and that
        // takes a frame.
        eng::Destroy(obj->gameObject());
        Frames(1);
    }
}

TEST_F(CutTest, SliceMakesTwoNamedPiecesLeftFirstWithBodiesAndSharedMaterial)
{
    CuttableObject* obj = Place(kSquare, {3, 1, 0});
    // The reference is taken before the cut and tests false once its object is destroyed, which is
    // how the check after the frame sees that the original has gone.
    eng::Ref<eng::GameObject> graphic(obj->transform()->Find("GraphicObj")->gameObject());
    // Read now, because the body belongs to the object that the cut removes.
    const float parentMass = graphic->GetComponent<eng::Rigidbody2D>()->mass();
    ASSERT_TRUE(cutter->Slice({3.5f, -2, 0}, {3.5f, 4, 0})); // upwards, x = 0.5 in local space

    eng::Transform* c1 = obj->transform()->Find("GraphicObj_child1");
    eng::Transform* c2 = obj->transform()->Find("GraphicObj_child2");
    ASSERT_TRUE(c1 && c2);
    // Measures a piece by its collider outline, which the mesh area and the mass are then compared
    // with.
    auto area = [](eng::Transform* t)
    { return SliceGeometry::GetArea(t->gameObject()->GetComponent<eng::PolygonCollider2D>()->points()); };
    EXPECT_NEAR(area(c1), 3.0f, 1e-4); // the left piece, x from -1 to 0.5
    EXPECT_NEAR(area(c2), 1.0f, 1e-4);
    for (eng::Transform* t : {c1, c2})
    {
        auto* body = t->gameObject()->GetComponent<eng::Rigidbody2D>();
        EXPECT_TRUE(body->isKinematic());
        // Mass is shared out by area: of the square's 4 units the left piece has 3 and gets three
        // quarters of the mass, the right one a quarter.
        EXPECT_NEAR(body->mass(), parentMass * area(t) / 4.0f, 1e-4);
        EXPECT_NE(t->gameObject()->GetComponent<CutPiece>(), nullptr);
        // The mesh covers the piece exactly.
        EXPECT_NEAR(MeshArea(*t->gameObject()->GetComponent<eng::MeshFilter>()->mesh), area(t), 1e-4);
        EXPECT_NEAR(t->position().z, -1, 1e-6);
    }
    auto material = [](eng::Transform* t)
    { return t->gameObject()->GetComponent<eng::MeshRenderer>()->sharedMaterial(); };
    // Pointer equality: both pieces use the very same material, not equal copies.
    EXPECT_EQ(material(c1), material(c2));
    const size_t materials = cutter->pieceMaterials().size();

    Frames(1);
    EXPECT_FALSE(graphic) << "the cut object goes at the end of the frame";

    // A second object with the same picture reuses the material; a piece of a piece counts its cuts.
    CuttableObject* other = Place(kSquare, {-3, 1, 0});
    // World x = -3 is the middle of this second square, and the swipe stays clear of the first
    // object, which lies between x = 2 and 4.
    ASSERT_TRUE(cutter->Slice({-3, -2, 0}, {-3, 4, 0}));
    EXPECT_EQ(cutter->pieceMaterials().size(), materials);
    SlicedSprite* first = other->transform()->Find("GraphicObj_child1")->gameObject()->GetComponent<SlicedSprite>();
    EXPECT_EQ(first->CutsSinceParentObject(), 0);
    // Lets the cut original disappear, so that the next swipe meets only its pieces.
    Frames(1);
    // Across the left piece; the line ends inside the right one, which is left whole.
    ASSERT_TRUE(cutter->Slice({-4.5f, 0.5f, 0}, {-2.5f, 0.5f, 0}));
    // The right piece spans x from -3 to -2 and the swipe stops at -2.5, so it enters that piece
    // without leaving it.
    EXPECT_EQ(other->transform()->Find("GraphicObj_child2_child1"), nullptr);
    eng::Transform* grand = other->transform()->Find("GraphicObj_child1_child1");
    ASSERT_TRUE(grand);
    auto* gs = grand->gameObject()->GetComponent<SlicedSprite>();
    EXPECT_EQ(gs->CutsSinceParentObject(), first->CutsSinceParentObject() + 1);
    // A piece of a piece carries on the coordinate bounds of the piece it came from instead of
    // taking new ones from its own smaller outline.
    EXPECT_EQ(gs->MinCoords(), first->MinCoords());
    EXPECT_EQ(gs->MaxCoords(), first->MaxCoords());

    // Once no piece of that picture is left, its material (and with it the picture) goes.
    EXPECT_EQ(cutter->pieceMaterials().size(), 1u);
    // Pieces of both objects use the one material, so both objects must go, and the frame must
    // end, before the count can drop to 0.
    eng::Destroy(obj->gameObject());
    eng::Destroy(other->gameObject());
    Frames(1);
    EXPECT_EQ(cutter->pieceMaterials().size(), 0u);
}

TEST_F(CutTest, SwipesThatDoNotCrossCutNothing)
{
    struct Case
    {
        const char* what;
        Vector3 start, end;
    };
    // The first swipe stays above the square's top edge at y = 1. The ones that end or start
    // inside meet the outline once, at x = -1 and x = 1, and a single crossing cannot split a
    // shape.
    const Case cases[] = {
        {"misses", {-3, 2, 0}, {3, 2.5f, 0}},
        {"ends inside", {-3, 0, 0}, {0, 0, 0}},
        {"starts inside", {0, 0, 0}, {3, 0, 0}},
        {"clips a corner to a sliver", {0.99999f, 1.1f, 0}, {1.1f, 0.99999f, 0}},
    };
    // One object serves all the cases, which works because a refused swipe leaves it whole for the
    // next one.
    CuttableObject* obj = Place(kSquare);
    for (const Case& c : cases)
    {
        EXPECT_FALSE(cutter->Slice(c.start, c.end)) << c.what;
        EXPECT_EQ(obj->transform()->Find("GraphicObj_child1"), nullptr) << c.what;
    }
}

TEST_F(CutTest, ARefusedCutWarnsOnlyWithTheSlicersDebugLogging)
{
    Place(kSquare);
    // Searches the recent log for the slicer's own message constant, so a change of its wording
    // does not break the test.
    auto warned = []
    {
        for (const std::string& line : eng::RecentLog())
            if (line.find(SliceGeometry::kWarnBelowMinimumArea) != std::string::npos)
                return true;
        return false;
    };
    const Vector3 from{0.99999f, -2, 0}, to{0.99999f, 2, 0}; // leaves a sliver of 0.00002 square units
    // Drops whatever was logged while the object was being set up, so that only the swipes below
    // can be found.
    eng::ClearRecentLog();
    EXPECT_FALSE(cutter->Slice(from, to));
    EXPECT_FALSE(warned()) << "a player's refused swipe is not worth a warning";
    cutter->LogRefusedCuts(true);
    // The same swipe again on the same uncut square: the logging switch is the only thing that
    // differs from the first try.
    EXPECT_FALSE(cutter->Slice(from, to));
    cutter->LogRefusedCuts(false);
    EXPECT_TRUE(warned());
}

TEST_F(CutTest, AfterTheCutThePiecesGlideApartAndTheirOutlinesClose)
{
    CuttableObject* obj = Place(kSquare);
    ASSERT_TRUE(cutter->Slice({0, -2, 0}, {0, 2, 0}));
    // The cut is down the middle, so each piece has 2 of the 4 square units and is shown as 50
    // percent, which counts as perfect.
    obj->UpdateAfterCut();
    EXPECT_EQ(obj->shownShare(0), 50);
    EXPECT_TRUE(obj->IsPerfectCut());
    const Vector3 start1 = obj->piece(0)->transform()->position();
    const Vector3 target = start1 + Vector3{-0.1125f, 0, 0}; // piece 1 moves left, away from the upward cut
    int frames = 0;
    // The limit of 60 frames ends the wait for a piece that never arrives; the upper bound below
    // then fails instead of the test hanging.
    while (Vector3::Distance(obj->piece(0)->transform()->position(), target) > 0.001f && frames < 60)
    {
        Frames(1);
        ++frames;
    }
    // Between 15 and 20 frames at 60 a second is a glide of about a quarter to a third of a
    // second.
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 20);
    // The cut is vertical and the pieces part at right angles to it, so the height must not
    // change.
    EXPECT_NEAR(obj->piece(0)->transform()->position().y, start1.y, 1e-5);
    // Each outline: n points and the first again.
    const auto* line = obj->outlineLine(0);
    const size_t n = obj->piece(0)->outline()->points().size();
    ASSERT_EQ(line->positionCount(), static_cast<int>(n) + 1);
    EXPECT_EQ(line->GetPosition(0), line->GetPosition(static_cast<int>(n)));
}

TEST_F(CutTest, ThePerfectPointsAndTheHintLineOutliveTheCut)
{
    LevelData d = Shape(kSquare);
    // Local points; with the root at (2, 1) they lie at (2, 0) and (2, 2) in the world, the
    // positions checked after the cut.
    d.perfect = {{0, -1}, {0, 1}};
    eng::GameObject* root = BuildLevelObject(d, {}, nullptr);
    root->transform()->SetLocalPosition({2, 1, 0});
    root->SetActive(true);
    CuttableObject* obj = root->GetComponent<CuttableObject>();
    ASSERT_TRUE(obj->perfectPoints());
    eng::GameObject* hintObject = eng::GameObject::Create("HintLine");
    auto* hint = hintObject->AddComponent<HintLine>();
    auto* bar = eng::GameObject::Create("Bar", hintObject->transform())->AddComponent<eng::SpriteRenderer>();
    hint->Assemble({.bar = bar});
    hint->SetMarkers(obj->perfectPoints()->point(0), obj->perfectPoints()->point(1));
    // The hint is given a frame to run before it is expected to be active.
    Frames(1);
    ASSERT_TRUE(hint->IsActivated());

    // Cuts half a unit to the right of the perfect line, so the points are not simply the ends of
    // the swipe.
    ASSERT_TRUE(cutter->Slice({2.5f, -2, 0}, {2.5f, 4, 0}));
    Frames(2); // the cut object is gone
    // The points are still found although this child is gone, so they cannot depend on it staying
    // alive.
    EXPECT_EQ(root->transform()->Find("GraphicObj"), nullptr);
    ASSERT_TRUE(obj->perfectPoints());
    ASSERT_TRUE(obj->perfectPoints()->Found());
    EXPECT_EQ(obj->perfectPoints()->point(0)->position(), (Vector3{2, 0, 0}));
    EXPECT_EQ(obj->perfectPoints()->point(1)->position(), (Vector3{2, 2, 0}));
    EXPECT_TRUE(hint->IsActivated()) << "the hint line stays after the cut";
}

TEST_F(CutTest, ConcavePiecesAreCoveredExactlyByTheirMeshes)
{
    CuttableObject* obj = Place(kU);
    // The upper part is two blocks of 1 by 0.5, area 1 together, and the lower part keeps the
    // other 4 of the U's 5 square units.
    ASSERT_TRUE(cutter->Slice({-3, 0.5f, 0}, {3, 0.5f, 0})); // through both arms: the top holds two regions
    for (const char* name : {"GraphicObj_child1", "GraphicObj_child2"})
    {
        eng::GameObject* piece = obj->transform()->Find(name)->gameObject();
        const float area = SliceGeometry::GetArea(piece->GetComponent<eng::PolygonCollider2D>()->points());
        const auto& mesh = *piece->GetComponent<eng::MeshFilter>()->mesh;
        for (size_t i = 0; i + 2 < mesh.triangles().size(); i += 3)
        {
            const Vector3 a = mesh.vertices()[mesh.triangles()[i]], b = mesh.vertices()[mesh.triangles()[i + 1]],
                          c = mesh.vertices()[mesh.triangles()[i + 2]];
            // Every triangle lies inside the piece.
            const Vector2 centre = ((a + b + c) / 3.0f).xy();
            // A triangle filling the gap between the two arms has its centre in the gap and fails
            // here, even if the areas happened to add up.
            EXPECT_TRUE(
                SliceGeometry::IsPointInsidePolygon(centre, piece->GetComponent<eng::PolygonCollider2D>()->points()))
                << name;
        }
        EXPECT_NEAR(MeshArea(mesh), area, 1e-4) << name;
    }
}

TEST_F(CutTest, ASwipeThroughAnOutlinePointCountsItTwiceAtEveryCorner)
{
    // Radial swipes through each corner of pentagons of four sizes: the swipe's ends are the
    // corner halved and doubled, so the corner lies exactly on it.
    for (const float radius : {1.0f, 1.3f, 0.7f, 2.9f})
    {
        std::vector<Vector2> pentagon;
        for (int k = 0; k < 5; ++k)
        {
            // Starts at the top corner and goes round by a fifth of a turn each time.
            const float a = 1.5707964f + 1.2566371f * static_cast<float>(k);
            pentagon.push_back({radius * std::cos(a), radius * std::sin(a)});
        }
        // Placed at the origin, so local and world coordinates agree and the crossings can be
        // compared with the corners directly.
        CuttableObject* obj = Place(pentagon);
        for (const Vector2 v : pentagon)
        {
            std::vector<Vector3> pts;
            // Halving and doubling a float is exact, so rounding cannot move the corner off the
            // swipe. The inner end lies inside the pentagon, so the corner is the only place where
            // the outline is met, once for each of its two edges.
            const int n = obj->GetCutPointNumber({v.x * 0.5f, v.y * 0.5f, 0}, {v.x * 2, v.y * 2, 0}, pts);
            EXPECT_EQ(n, 2) << "radius " << radius << ", corner (" << v.x << ", " << v.y << ")";
            for (const Vector3& p : pts)
                EXPECT_EQ(p.xy(), v);
        }
        eng::Destroy(obj->gameObject());
        Frames(1);
    }
}

TEST_F(CutTest, AnOutlinePointOnTheCutLineKeepsItsCrossingInThePieces)
{
    // Each swipe passes exactly through one outline point; both pieces' colliders, meshes and
    // the shown share must follow the true split.
    struct Case
    {
        std::vector<Vector2> outline;
        Vector3 start, end;
        float share1; // percent, of the true split
        float shown1;
    };
    // The first line only touches the shape at (-0.25, 1.5) and splits it lower down, cutting off
    // the thin right-hand tip. The second enters the shape at (-0.75, -1) and separates a triangle
    // of about 0.54 of 2.16 square units, which leaves 75.01 percent.
    const Case cases[] = {
        {{{-6, 0}, {5.75f, 0}, {-0.25f, 0.125f}, {-0.25f, 1.5f}},
         {3.7426405f, -16.3263836f, 0},
         {-4.2426405f, 19.3263836f, 0},
         92.84f,
         93},
        {{{-0.75f, -1}, {-0.75f, 1.5f}, {-2, -0.75f}, {-0.5f, -2}}, {0.5f, -6, 0}, {-1.5f, 2, 0}, 75.01f, 75},
    };
    for (const Case& c : cases)
    {
        CuttableObject* obj = Place(c.outline);
        ASSERT_TRUE(cutter->Slice(c.start, c.end));
        float areas[2] = {};
        int k = 0;
        for (const char* name : {"GraphicObj_child1", "GraphicObj_child2"})
        {
            eng::GameObject* piece = obj->transform()->Find(name)->gameObject();
            areas[k] = SliceGeometry::GetArea(piece->GetComponent<eng::PolygonCollider2D>()->points());
            EXPECT_NEAR(MeshArea(*piece->GetComponent<eng::MeshFilter>()->mesh), areas[k], 1e-4f) << name;
            ++k;
        }
        const float share1 = areas[0] / (areas[0] + areas[1]) * 100;
        // The larger share is compared, so the case need not say which of the two pieces it
        // belongs to.
        EXPECT_NEAR(std::max(share1, 100 - share1), c.share1, 0.01f);
        obj->UpdateAfterCut();
        // The shown share is a whole number: 92.84 becomes 93 and 75.01 becomes 75.
        EXPECT_EQ(std::max(obj->shownShare(0), obj->shownShare(1)), c.shown1);
        eng::Destroy(obj->gameObject());
        Frames(1);
    }
}
