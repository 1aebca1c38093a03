// The creature's state machine: state × action × what plays → next state, animation and calls.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Creatures/FigurState.h"

namespace kelvanor {
namespace {

using A = AnimationName;

// What plays when the step is taken.
enum Playing { Nothing, FightPlays, OtherPlays };

// One row's outcome. An empty start means that the step leaves the running animation alone, and
// loop counts only beside a start. The names in calls stand in the order in which callsOf adds
// them, parted by single spaces.
struct Expected {
  int32_t aiState;
  std::optional<AnimationName> start;
  bool loop = false;
  const char* calls = "";  // "strike", "wander", "blow", "dies"
};

// Folds the four flags of a step into one string, so that a single comparison finds a missing call
// as well as an extra one. The order is that of the lines below and says nothing about the order
// in which a creature acts on them.
std::string callsOf(const FigurStep& s) {
  std::string calls;
  auto add = [&calls](bool on, const char* name) {
    if (!on) return;
    if (!calls.empty()) calls += " ";
    calls += name;
  };
  add(s.receivePlayerAttack, "blow");
  add(s.strike, "strike");
  add(s.pickWanderTarget, "wander");
  add(s.lifeEnds, "dies");
  return calls;
}

TEST(FigurState, Table) {
  struct Case {
    int32_t state;
    int16_t action;
    Playing playing;
    float targetDistance;
    Expected expected;
  } cases[] = {
      // walking
      {AiWalking, ActionNone, OtherPlays, 5.0f, {AiWalking, std::nullopt}},
      {AiWalking, ActionNone, OtherPlays, 0.09f, {AiIdle, A::Idle, true}},
      {AiWalking, ActionNone, OtherPlays, 0.1f, {AiWalking, std::nullopt}},
      {AiWalking, ActionStrike, OtherPlays, 5.0f, {AiFighting, A::Fight, false}},
      // fighting
      {AiFighting, ActionNone, FightPlays, 1.0f, {AiFighting, std::nullopt}},
      {AiFighting, ActionNone, Nothing, 1.0f, {AiIdle, A::Idle, true, "wander"}},
      {AiFighting, ActionStrike, FightPlays, 1.0f, {AiFighting, std::nullopt}},
      {AiFighting, ActionStrike, Nothing, 1.0f, {AiFighting, A::Fight, false, "strike"}},
      {AiFighting, ActionStrike, OtherPlays, 1.0f, {AiFighting, A::Fight, false, "strike"}},
      // hit
      {AiHit, ActionNone, OtherPlays, 1.0f, {AiHit, std::nullopt}},
      {AiHit, ActionNone, Nothing, 1.0f, {AiIdle, A::Idle, true}},
      {AiHit, ActionStrike, OtherPlays, 1.0f, {AiFighting, std::nullopt}},
      {AiHit, ActionStrike, Nothing, 1.0f, {AiFighting, A::Fight, false}},
      // dying: the "die" animation holds its last pose and so keeps playing
      {AiDying, ActionNone, OtherPlays, 1.0f, {AiDying, std::nullopt}},
      {AiDying, ActionNone, Nothing, 1.0f, {AiDead, std::nullopt, false, "dies"}},
      {AiDying, ActionStrike, Nothing, 1.0f, {AiDead, std::nullopt, false, "dies"}},
      {AiDying, ActionStrike, OtherPlays, 1.0f, {AiDying, std::nullopt}},
      // idle
      {AiIdle, ActionNone, OtherPlays, 2.0f, {AiIdle, std::nullopt}},
      {AiIdle, ActionNone, OtherPlays, 2.01f, {AiWalking, A::Walk, true}},
      {AiIdle, ActionStrike, OtherPlays, 0.5f, {AiFighting, A::Fight, false}},
      // the player's blow, whatever the state
      {AiWalking, ActionTakeBlow, Nothing, 0.0f, {AiWalking, std::nullopt, false, "blow"}},
      {AiFighting, ActionTakeBlow, Nothing, 5.0f, {AiFighting, std::nullopt, false, "blow"}},
      {AiHit, ActionTakeBlow, Nothing, 5.0f, {AiHit, std::nullopt, false, "blow"}},
      {AiIdle, ActionTakeBlow, OtherPlays, 5.0f, {AiIdle, std::nullopt, false, "blow"}},
      // dead and unset creatures do nothing
      {AiDead, ActionStrike, Nothing, 5.0f, {AiDead, std::nullopt}},
      {AiUnset, ActionNone, Nothing, 5.0f, {AiUnset, std::nullopt}},
  };
  for (const Case& c : cases) {
    // All rows run in one test and the checks below don't stop it, so the trace has to name the
    // row that failed.
    SCOPED_TRACE("state " + std::to_string(c.state) + ", action " + std::to_string(c.action) +
                 ", playing " + std::to_string(c.playing) + ", distance " +
                 std::to_string(c.targetDistance));
    // Playing becomes two flags: Nothing gives true and false, FightPlays false and true,
    // OtherPlays false and false. Both true at once would be a contradiction, which the enum
    // cannot express.
    const FigurStep step = nextFigurStep(c.state, c.action, c.playing == Nothing,
                                         c.playing == FightPlays, c.targetDistance);
    EXPECT_EQ(step.aiState, c.expected.aiState);
    // Compares presence first. A start on one side only fails here, and the block below is then
    // skipped instead of reading an empty optional.
    EXPECT_EQ(step.start.has_value(), c.expected.start.has_value());
    if (step.start && c.expected.start) {
      EXPECT_STREQ(animationNameToString(*step.start), animationNameToString(*c.expected.start));
      EXPECT_EQ(step.loop, c.expected.loop);
    }
    EXPECT_EQ(callsOf(step), c.expected.calls);
  }
}

}  // namespace
}  // namespace kelvanor
