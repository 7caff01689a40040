#include "engine/render/Screen.h"

#include <algorithm>

namespace ft {
void Screen::SetSize(int w, int h)
{
    // A minimised window can report 0 x 0; cameras divide by these, so keep them positive.
    screenWidth = std::max(1, w);
    screenHeight = std::max(1, h);
}
} // namespace ft
