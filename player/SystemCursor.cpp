#include "player/SystemCursor.h"

#include <SDL.h>

namespace ft::SystemCursor
{
void Lock(bool locked)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    // Relative mode keeps the pointer inside the window and hides it; mouse motion still arrives.
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(locked ? SDL_DISABLE : SDL_ENABLE);
}

bool IsLocked() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetRelativeMouseMode() == SDL_TRUE; }
} // namespace ft::SystemCursor
