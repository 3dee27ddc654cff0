// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MessagePump.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string_view>
#include <thread>

namespace zutest
{
// The state chunk the processor hands a host.
inline juce::MemoryBlock save(ZumiraboxAudioProcessor& p)
{
    juce::MemoryBlock chunk;
    p.getStateInformation(chunk);
    return chunk;
}

// Hands the processor a chunk, as a host does.
inline void load(ZumiraboxAudioProcessor& p, const juce::MemoryBlock& chunk)
{
    p.setStateInformation(chunk.getData(), (int) chunk.getSize());
}

// A host chunk holding the bytes as JUCE frames a text.
inline juce::MemoryBlock chunkOfBytes(std::string_view bytes)
{
    juce::MemoryBlock chunk;
    juce::MemoryOutputStream out(chunk, false);
    out.writeInt(0x21324356);
    out.writeInt((int) bytes.size());
    out.write(bytes.data(), bytes.size());
    out.writeByte(0);
    return chunk;
}

inline juce::MemoryBlock chunkOfText(const juce::String& text)
{
    return chunkOfBytes({text.toRawUTF8(), text.getNumBytesAsUTF8()});
}

// Runs what a host does on a thread of its own while the message thread
// goes on with its messages, as it does in a host.
template <class Fn> bool onHostThread(Fn&& fn)
{
    std::atomic<bool> done{false};
    std::thread host(
        [&]
        {
            fn();
            done = true;
        });
    const bool finished = pumpUntil([&] { return done.load(); }, 120000);
    host.join();
    return finished;
}

// The ways a state document comes in from outside: the host's chunk on the
// message thread and on a thread of its own, and the state as text.
enum class Route
{
    chunk,
    chunkOnHostThread,
    text
};

inline void loadBy(Route route, ZumiraboxAudioProcessor& p, const juce::String& text)
{
    switch (route)
    {
    case Route::chunk:
        load(p, chunkOfText(text));
        break;
    case Route::chunkOnHostThread:
        ASSERT_TRUE(onHostThread([&] { load(p, chunkOfText(text)); }));
        break;
    case Route::text:
        p.setStateFromText(text);
        break;
    }
}

inline const char* nameOf(Route route)
{
    return route == Route::chunk ? "chunk" : route == Route::chunkOnHostThread ? "chunk on a host thread" : "text";
}

// The text of a chunk as this plug-in writes it.
inline juce::String textOf(const juce::MemoryBlock& chunk)
{
    return juce::String::fromUTF8(static_cast<const char*>(chunk.getData()) + 8, (int) chunk.getSize() - 9);
}
} // namespace zutest
