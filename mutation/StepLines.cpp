#include "mutation/StepLines.h"

#include <algorithm>

namespace quillmere
{

namespace
{

struct Middle
{
    size_t beforeStart = 0, beforeEnd = 0;
    size_t afterStart = 0, afterEnd = 0;
};

// Lines for the changed middle when steps were added: a longest common run of steps keeps its
// lines, and each stretch between two kept steps fills the lines of the steps it replaced.
// Added steps with none replaced go on the line of the step before them, else of the one after.
void alignMiddle (const std::vector<std::string>& before, const std::vector<size_t>& beforeLines,
                  const std::vector<std::string>& after, const Middle& m, std::vector<size_t>& lines)
{
    const size_t a = m.beforeEnd - m.beforeStart;
    const size_t b = m.afterEnd - m.afterStart;

    // common[i][j]: the longest common run of before[i..] and after[j..], both within the middle.
    std::vector<std::vector<size_t>> common (a + 1, std::vector<size_t> (b + 1, 0));
    for (size_t i = a; i-- > 0;)
        for (size_t j = b; j-- > 0;)
            common[i][j] = before[m.beforeStart + i] == after[m.afterStart + j]
                               ? common[i + 1][j + 1] + 1
                               : std::max (common[i + 1][j], common[i][j + 1]);

    std::vector<size_t> replaced;
    std::vector<size_t> added;
    bool hasPrevious = m.beforeStart > 0;
    size_t previous = hasPrevious ? beforeLines[m.beforeStart - 1] : 0;
    const auto placeAdded = [&] (size_t next)
    {
        for (size_t q = 0; q < added.size(); ++q)
            lines[added[q]] = ! replaced.empty() ? beforeLines[replaced[std::min (q, replaced.size() - 1)]]
                              : hasPrevious      ? previous
                                                 : next;
        replaced.clear();
        added.clear();
    };

    size_t i = 0;
    size_t j = 0;
    while (i < a || j < b)
    {
        const bool same = i < a && j < b && before[m.beforeStart + i] == after[m.afterStart + j]
                          && common[i][j] == common[i + 1][j + 1] + 1;
        if (same)
        {
            const size_t line = beforeLines[m.beforeStart + i];
            placeAdded (line);
            lines[m.afterStart + j] = line;
            previous = line;
            hasPrevious = true;
            ++i;
            ++j;
        }
        else if (j == b || (i < a && common[i + 1][j] >= common[i][j + 1]))
            replaced.push_back (m.beforeStart + i++);
        else
            added.push_back (m.afterStart + j++);
    }
    placeAdded (beforeLines[std::min (m.beforeEnd, beforeLines.size() - 1)]);
}

} // namespace

std::vector<size_t> linesOfSteps (const std::vector<std::string>& before, const std::vector<size_t>& beforeLines,
                                  const std::vector<std::string>& after)
{
    std::vector<size_t> lines (after.size(), 0);
    const size_t n = before.size();
    const size_t m = after.size();
    if (n == 0)
        return lines;

    size_t prefix = 0;
    while (prefix < n && prefix < m && before[prefix] == after[prefix])
        ++prefix;
    size_t suffix = 0;
    while (prefix + suffix < n && prefix + suffix < m && before[n - 1 - suffix] == after[m - 1 - suffix])
        ++suffix;

    for (size_t j = 0; j < prefix; ++j)
        lines[j] = beforeLines[j];
    for (size_t k = 0; k < suffix; ++k)
        lines[m - 1 - k] = beforeLines[n - 1 - k];

    const Middle middle { prefix, n - suffix, prefix, m - suffix };
    if (middle.beforeEnd - middle.beforeStart == middle.afterEnd - middle.afterStart)
    {
        // Steps changed or moved in place: each line keeps as many steps as it had.
        for (size_t j = middle.afterStart; j < middle.afterEnd; ++j)
            lines[j] = beforeLines[j];
        return lines;
    }

    alignMiddle (before, beforeLines, after, middle, lines);
    return lines;
}

} // namespace quillmere
