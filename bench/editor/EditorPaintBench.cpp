#include "../processor/MovingPlayHead.h"
#include "../processor/ThreadClock.h"
#include "editor/OstinelEditor.h"
#include "processor/OstinelProcessor.h"
#include "tests/editor/RepaintCounter.h"

#include <benchmark/benchmark.h>

#include <memory>

// The editor window painted by JUCE's software renderer as a window's peer paints it: the areas
// repainted since the last paint, as one clip region, into an image of the window's size. Times
// are this thread's processor time, so that other work on a shared machine adds little.
namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 512;
constexpr double bpm = 120.0;
constexpr int framesPerSecond = 30;

constexpr const char* busyProgram = "// keys, bass and drums\n"
                                    "chords = <c3'maj7 a2'min7 f2'maj7 g2'7>\n"
                                    "bass = c2 ~ [g2 c3] ~ <e2 a2>\n"
                                    "[0 2 4 <6 7>, bass, bd*4, hh*8 ~ sn]";

// A standalone processor playing the program, with its window open at the given size and the
// window's timer having run for two seconds of play.
class PlayingWindow
{
public:
    PlayingWindow (int width, int height) : playHead (bpm)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        processor = std::make_unique<OstinelProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        processor->setPlayHead (&playHead);
        processor->setPlainParameterValue ("swing", 0.3f);
        processor->setPattern (busyProgram);
        processor->prepareToPlay (rate, blockSize);

        editor.reset (dynamic_cast<OstinelEditor*> (processor->createEditorIfNeeded()));
        editor->setSize (width, height);
        collector = &ostinel::test::countRepaints (*editor);
        window = juce::Image (juce::Image::ARGB, width, height, true);

        for (int i = 0; i < 2 * framesPerSecond; ++i)
            frame();
        paintAll();
    }

    ~PlayingWindow()
    {
        processor->editorBeingDeleted (editor.get());
        editor.reset();
        processor->releaseResources();
    }

    // One frame's worth of audio, then the window's timer.
    void advance()
    {
        const auto frameEnd = samples + static_cast<int64_t> (rate / framesPerSecond);
        while (samples < frameEnd)
        {
            playHead.info.setPpqPosition (static_cast<double> (samples) / rate * bpm / 60.0);
            midi.clear();
            processor->processBlock (audio, midi);
            processor->timerTick();
            samples += blockSize;
        }
    }

    void tick() { editor->timerCallback(); }

    // What the peer does with the collected areas: clears and paints them under one clip.
    void paintCollected()
    {
        const auto areas = collector->areas;
        collector->areas.clear();
        if (areas.isEmpty())
            return;
        for (const auto& area : areas)
            window.clear (area);
        juce::LowLevelGraphicsSoftwareRenderer context (window, {}, areas);
        juce::Graphics g (context);
        editor->paintEntireComponent (g, false);
    }

    void paintAll()
    {
        collector->areas.clear();
        juce::Graphics g (window);
        editor->paintEntireComponent (g, false);
    }

    void frame()
    {
        advance();
        tick();
        paintCollected();
    }

    int64_t collectedPixels() const
    {
        int64_t pixels = 0;
        for (const auto& area : collector->areas)
            pixels += static_cast<int64_t> (area.getWidth()) * area.getHeight();
        return pixels;
    }

    struct TimedFrame
    {
        double tickMs;
        double paintMs;
        int64_t repaintedPixels;
    };

    // A frame whose tick and repaint are timed apart, with the area the tick asked to repaint.
    TimedFrame timedFrame()
    {
        advance();
        const auto started = threadMilliseconds();
        tick();
        const auto pixels = collectedPixels();
        const auto painting = threadMilliseconds();
        paintCollected();
        const auto ended = threadMilliseconds();
        return { painting - started, ended - painting, pixels };
    }

    MovingPlayHead playHead;
    std::unique_ptr<OstinelProcessor> processor;
    std::unique_ptr<OstinelEditor> editor;
    // Collects what the window's children and the window itself ask to repaint, as a peer would.
    ostinel::test::RepaintCounter* collector = nullptr; // owned by the editor
    juce::Image window;
    juce::AudioBuffer<float> audio{2, blockSize};
    juce::MidiBuffer midi;
    int64_t samples = 0;
};

// The window's size from the benchmark's arguments, which its counters report.
struct WindowSize
{
    explicit WindowSize (benchmark::State& state)
        : width (static_cast<int> (state.range (0))), height (static_cast<int> (state.range (1)))
    {
        state.counters["width"] = width;
        state.counters["height"] = height;
    }

    int width, height;
};

// The floor: every pixel of the window written once with an opaque colour.
void opaqueFill (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const WindowSize size (state);
    juce::Image window (juce::Image::ARGB, size.width, size.height, true);
    for (auto _ : state)
    {
        const auto started = threadMilliseconds();
        juce::Graphics g (window);
        g.fillAll (juce::Colour (0xff0c0b10));
        benchmark::ClobberMemory();
        state.SetIterationTime ((threadMilliseconds() - started) / 1000.0);
    }
}

// One tick of the window's 33 ms timer while the pattern plays, and the repaint it asks for.
// "paint_ms" is the repaint alone; "repainted_px" the area repainted, per frame.
void timerFrame (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const WindowSize size (state);
    PlayingWindow window (size.width, size.height);
    double paintMs = 0.0;
    int64_t pixels = 0;
    for (auto _ : state)
    {
        const auto frame = window.timedFrame();
        pixels += frame.repaintedPixels;
        paintMs += frame.paintMs;
        state.SetIterationTime ((frame.tickMs + frame.paintMs) / 1000.0);
    }
    const auto frames = static_cast<double> (state.iterations());
    state.counters["paint_ms"] = paintMs / frames;
    state.counters["repainted_px"] = static_cast<double> (pixels) / frames;
}

// The whole window painted, as when it opens or is uncovered.
void fullRepaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const WindowSize size (state);
    PlayingWindow window (size.width, size.height);
    for (auto _ : state)
    {
        window.frame();
        const auto started = threadMilliseconds();
        window.paintAll();
        state.SetIterationTime ((threadMilliseconds() - started) / 1000.0);
    }
}

// A window whose transport stopped: after the lights and meter have faded, ticks should ask
// for no repaint at all. "repainted_px" is the area repainted per tick.
void idleTick (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const WindowSize size (state);
    PlayingWindow window (size.width, size.height);
    window.playHead.info.setIsPlaying (false);
    for (int i = 0; i < 5 * framesPerSecond; ++i)
        window.frame();
    int64_t pixels = 0;
    for (auto _ : state)
    {
        const auto frame = window.timedFrame();
        pixels += frame.repaintedPixels;
        state.SetIterationTime ((frame.tickMs + frame.paintMs) / 1000.0);
    }
    state.counters["repainted_px"] = static_cast<double> (pixels) / static_cast<double> (state.iterations());
}

void windowSizes (benchmark::internal::Benchmark* b)
{
    b->Args ({1240, 640})->Args ({2200, 1500})->Unit (benchmark::kMillisecond);
}
} // namespace

BENCHMARK (opaqueFill)->Apply (windowSizes)->UseManualTime();
BENCHMARK (timerFrame)->Apply (windowSizes)->UseManualTime()->Iterations (300);
BENCHMARK (fullRepaint)->Apply (windowSizes)->UseManualTime()->Iterations (60);
BENCHMARK (idleTick)->Apply (windowSizes)->UseManualTime()->Iterations (100);
