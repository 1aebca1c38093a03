// Renders contact sheets of the generated models into PNG files, to look at them by eye:
//   ModelShots <game dir> <output dir> [mesh name ...]
// Animated models get one row per pose (binding pose, then a few moments of each animation),
// seen from four sides; static ones four views. Needs an X display (Xvfb will do) for the
// GL render system.
#include <Ogre.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Pose {
    const char* animation;  // null: binding pose
    float share;            // point in the animation, as a share of its length
};

// Each entry is one row of the sheet, in this order; an entry whose animation the model lacks is
// skipped. The share is multiplied by the animation's length, so 0.25 of a walk lasting 2 seconds
// shows it at 0.5 seconds.
const Pose kPoses[] = {{nullptr, 0}, {"idle", 0.5f}, {"walk", 0.25f}, {"walk", 0.75f}, {"run", 0.25f},
                       {"fight", 0.35f}, {"fight", 0.55f}, {"hit", 0.25f}, {"die", 1.0f}};
const float kYaws[] = {0, 45, 90, 180};  // 0: camera in front of the model (on its -Z side)
constexpr int kTile = 256;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ModelShots <game dir> <output dir> [mesh ...]\n");
        return 2;
    }
    const std::filesystem::path game = argv[1], target = argv[2];
    std::filesystem::create_directories(target);
    // Made before Root, which then uses this log manager instead of creating its own. For that
    // reason main has to delete it, and only after Root, which still logs while shutting down.
    auto* logs = new Ogre::LogManager();
    logs->createLog((target / "ModelShots.log").string(), true, false, false);
    auto* root = new Ogre::Root("", "", "");
    root->loadPlugin(KELVANOR_OGRE_PLUGIN_DIR "/RenderSystem_GL");
    root->loadPlugin(KELVANOR_OGRE_PLUGIN_DIR "/Codec_STBI");
    Ogre::RenderSystem* rs = root->getRenderSystemByName("OpenGL Rendering Subsystem");
    rs->setConfigOption("Full Screen", "No");
    rs->setConfigOption("Video Mode", "320 x 240");
    root->setRenderSystem(rs);
    root->initialise(false);
    // Nothing is shown in this window, but creating it gives the GL context that textures and
    // materials need, so it comes before the resource groups are initialised. With automatic
    // updates off, renderOneFrame passes it over.
    Ogre::RenderWindow* window = root->createRenderWindow("shots", 320, 240, false);
    window->setAutoUpdated(false);

    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const char* folder : {"Data/Models", "Data/Materials", "Data/Textures"}) {
        groups.addResourceLocation((game / folder).string(), "FileSystem", "General");
    }
    groups.initialiseAllResourceGroups();

    Ogre::SceneManager* scene = root->createSceneManager();
    scene->setAmbientLight(Ogre::ColourValue(0.45f, 0.45f, 0.5f));
    Ogre::Light* sun = scene->createLight("sun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    sun->setDiffuseColour(1.0f, 0.95f, 0.85f);
    scene->getRootSceneNode()->createChildSceneNode()->attachObject(sun);
    // The light travels down and towards +Z, so it falls on the model's front, the -Z side seen in
    // the first column.
    sun->getParentSceneNode()->setDirection(Ogre::Vector3(0.5f, -1.0f, 0.7f).normalisedCopy(),
                                            Ogre::Node::TS_WORLD);
    Ogre::Camera* camera = scene->createCamera("camera");
    camera->setNearClipDistance(0.05f);
    camera->setAspectRatio(1.0f);
    Ogre::SceneNode* cameraNode = scene->getRootSceneNode()->createChildSceneNode();
    cameraNode->attachObject(camera);
    cameraNode->setFixedYawAxis(true);

    // One texture of a single tile's size serves all views: each is rendered into it and copied to
    // the sheet before the next one overwrites it.
    Ogre::TexturePtr rtt = Ogre::TextureManager::getSingleton().createManual(
        "shot", "General", Ogre::TEX_TYPE_2D, kTile, kTile, 0, Ogre::PF_BYTE_RGB, Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* rt = rtt->getBuffer()->getRenderTarget();
    Ogre::Viewport* vp = rt->addViewport(camera);
    vp->setBackgroundColour(Ogre::ColourValue(0.55f, 0.65f, 0.75f));
    vp->setOverlaysEnabled(false);

    // A flat ground square under the model.
    Ogre::ManualObject* ground = scene->createManualObject("ground");
    ground->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_LINE_LIST);
    // Each step adds one line along z and one along x, half a unit apart from -5 to 5: 21 steps,
    // 42 lines.
    for (int i = -10; i <= 10; ++i) {
        ground->position(i * 0.5f, 0, -5);
        ground->colour(0.3f, 0.35f, 0.3f);
        ground->position(i * 0.5f, 0, 5);
        ground->colour(0.3f, 0.35f, 0.3f);
        ground->position(-5, 0, i * 0.5f);
        ground->colour(0.3f, 0.35f, 0.3f);
        ground->position(5, 0, i * 0.5f);
        ground->colour(0.3f, 0.35f, 0.3f);
    }
    ground->end();
    Ogre::SceneNode* groundNode = scene->getRootSceneNode()->createChildSceneNode();
    groundNode->attachObject(ground);

    std::vector<std::string> names;
    for (int i = 3; i < argc; ++i) names.push_back(argv[i]);
    if (names.empty()) {
        for (const auto& entry : std::filesystem::directory_iterator(game / "Data/Models")) {
            if (entry.path().extension() == ".mesh") names.push_back(entry.path().filename().string());
        }
    }

    for (const std::string& name : names) {
        Ogre::Entity* entity = scene->createEntity(name);
        // Collision hulls draw nothing with their own material: show them plain white.
        if (name.size() > 9 && name.compare(name.size() - 9, 9, "_col.mesh") == 0) {
            entity->setMaterialName("BaseWhite");
        }
        Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
        node->attachObject(entity);
        // These are the mesh's own bounds, not those of the current pose. Each row is therefore
        // framed alike, and a pose that reaches far beyond them can be cut off at the tile's edge.
        const Ogre::AxisAlignedBox box = entity->getMesh()->getBounds();
        const Ogre::Vector3 centre = box.getCenter();
        // The lower limit of 0.5 keeps the camera at least 1.3 units from the centre of a tiny
        // model, well beyond the near clip distance.
        const float radius = std::max(box.getHalfSize().length(), 0.5f);
        // The grid lies where the model's lowest point is.
        groundNode->setPosition(0, box.getMinimum().y, 0);

        std::vector<Pose> poses;
        if (entity->hasSkeleton()) {
            for (const Pose& pose : kPoses) {
                if (!pose.animation || entity->getAllAnimationStates()->hasAnimationState(pose.animation)) {
                    poses.push_back(pose);
                }
            }
        } else {
            poses.push_back({nullptr, 0});
        }
        const int columns = 4, rows = static_cast<int>(poses.size());
        // Four tiles wide and one tile high per pose: a model with all nine poses gives 1024 x
        // 2304 pixels.
        Ogre::Image sheet(Ogre::PF_BYTE_RGB, kTile * columns, kTile * rows);
        for (int row = 0; row < rows; ++row) {
            if (entity->hasSkeleton()) {
                // States stay enabled from the row before, and enabled animations are blended
                // together, so all are switched off first. The binding pose is what remains when
                // none is switched on again.
                for (const auto& state : entity->getAllAnimationStates()->getAnimationStates()) {
                    state.second->setEnabled(false);
                }
                if (poses[row].animation) {
                    Ogre::AnimationState* state = entity->getAnimationState(poses[row].animation);
                    state->setEnabled(true);
                    // Looping must be off before the time is set: a looping state wraps a time
                    // equal to its length back to 0, so "die" at share 1.0 would show its
                    // beginning instead of its end.
                    state->setLoop(false);
                    state->setTimePosition(state->getLength() * poses[row].share);
                }
            }
            for (int column = 0; column < columns; ++column) {
                const Ogre::Radian yaw = Ogre::Degree(kYaws[column]);
                // Yaw 0 gives a direction towards -Z, 90 towards +X and 180 towards +Z; the 0.35
                // raises the camera so that it looks slightly down.
                const Ogre::Vector3 away(Ogre::Math::Sin(yaw), 0.35f, -Ogre::Math::Cos(yaw));
                // With Ogre's default field of view of 45 degrees, a sphere of radius r just fits
                // at r / sin(22.5 degrees), about 2.61 r, so 2.6 radii fill the tile with little
                // margin.
                cameraNode->setPosition(centre + away.normalisedCopy() * radius * 2.6f);
                cameraNode->lookAt(centre, Ogre::Node::TS_WORLD);
                root->renderOneFrame();  // also moves the frame number on, which animations need
                // A view into the sheet's own memory, so the copy below lands directly in place:
                // column 2 of row 1 covers x 512 to 768 and y 256 to 512.
                Ogre::PixelBox box2 = sheet.getPixelBox().getSubVolume(
                    Ogre::Box(column * kTile, row * kTile, (column + 1) * kTile, (row + 1) * kTile));
                rt->copyContentsToMemory(Ogre::Box(0, 0, kTile, kTile), box2);
            }
        }
        // Cuts off the five characters of ".mesh", so names given on the command line need that
        // ending too.
        const std::string stem = name.substr(0, name.size() - 5);
        sheet.save((target / (stem + ".png")).string());
        std::printf("%s: %d rows\n", stem.c_str(), rows);
        // The model leaves the scene before the next one is created; otherwise it would stand in
        // the later sheets as well.
        node->detachAllObjects();
        scene->destroyEntity(entity);
        scene->destroySceneNode(node);
    }
    rtt.reset();  // the texture must go before the render system
    delete root;
    delete logs;
    return 0;
}
