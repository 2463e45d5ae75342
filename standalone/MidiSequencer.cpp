/*
 * Asks by opening the ALSA default sequencer for output without blocking, then closes it at once.
 */
#include "standalone/MidiSequencer.h"

#include <alsa/asoundlib.h>

bool midiSequencerAvailable()
{
    snd_seq_t* sequencer = nullptr;
    if (snd_seq_open (&sequencer, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0)
        return false;
    snd_seq_close (sequencer);
    return true;
}
