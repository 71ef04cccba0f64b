// The debug buttons: love points, puzzle points, a game over and a wiped store, each on its own button.
#pragma once

#include "platform/scene/component.h"

namespace quill {

// Each adds its action to the button on its own object when it first runs.
class DebugButton : public platform::Component {
protected:
    void OnFirstRun() override;
    virtual void Act() = 0;
};

class AddPointDebugBtn : public DebugButton {
public:
    static constexpr int Points = 10'000;

protected:
    void Act() override;
};

class AddPuzzleDebugBtn : public DebugButton {
public:
    static constexpr int Points = 1'000;

protected:
    void Act() override;
};

class GameOverBtn : public DebugButton {
public:
    static constexpr int StomachDrop = 150;

protected:
    void Act() override;
};

class ResetBtn : public DebugButton {
protected:
    void Act() override;
};

}  // namespace quill
