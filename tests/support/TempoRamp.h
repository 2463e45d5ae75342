#pragma once

#include <algorithm>

// A song whose tempo ramps from one value to another over its first beats and then holds the last,
// as a host plays it: in small steps between blocks, each block moving at the tempo where it starts.
// Some hosts report that tempo with each block; others, inside the ramp, the tempo at its start,
// while their positions follow the ramp.
namespace ostinel::test
{

struct TempoRamp
{
    double fromBpm;
    double toBpm;
    double overBeats;

    double tempoAt (double ppq) const
    {
        return fromBpm + (toBpm - fromBpm) * std::clamp (ppq / overBeats, 0.0, 1.0);
    }

    // What a host tells a block starting at `ppq`: the tempo it moves at, or, when the host lags,
    // the ramp's first tempo until the ramp ends.
    double toldAt (double ppq, bool lags) const { return lags && ppq < overBeats ? fromBpm : tempoAt (ppq); }
};

} // namespace ostinel::test
