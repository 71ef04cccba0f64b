// OpeningRecord: whether the opening has been played, from its stored flag and the birth it records.
#pragma once

namespace quill {

class OpeningRecord {
public:
    enum class State {
        Completed,  // the flag holds its stored form of true
        FlagLost,   // no true flag, but a birth is stored: the opening finished (see Read)
        NotPlayed,  // neither: a new player, or a game closed before the opening's end
    };

    // The opening records the birth right before its flag, so a store with a birth and no true flag never
    // comes from an opening in progress: it is a flag that was lost or damaged (a salvage, a bad row, a
    // write of another form), and the rabbit it belongs to must not be wiped. A birth whose row could not
    // be read counts as a birth. A name without a birth is a game closed mid-opening.
    static State Read();
    static bool IsCompleted() { return Read() != State::NotPlayed; }
    // Writes the flag again in its stored form and saves it.
    static void WriteCompleted();
};

}  // namespace quill
