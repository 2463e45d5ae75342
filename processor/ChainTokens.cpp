#include "processor/ChainTokens.h"

#include "processor/Slots.h"

namespace
{
bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

// The entry's leading number as a slot number 1 to 8, or 0. Digits are read only while the value
// can still be a slot, so a long run of digits never overflows into one.
int slotNumberOf (const juce::String& entry)
{
    auto p = entry.getCharPointer();
    while (p.isWhitespace())
        ++p;

    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';

    int number = 0;
    for (; isDigit (*p); ++p)
    {
        number = number * 10 + static_cast<int> (*p - '0');
        if (number > slotCount)
            return 0;
    }
    return negative ? 0 : number;
}
} // namespace

std::vector<int> chainSlotsOf (const juce::String& chain)
{
    juce::StringArray entries;
    entries.addTokens (chain, " ,", "");

    std::vector<int> slots;
    for (const auto& entry : entries)
        if (const auto number = slotNumberOf (entry); number > 0)
            slots.push_back (number - 1);
    return slots;
}
