// The output's part that only a web page has: the browser's full screen for the canvas.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "cquarrions_gfx/video.h"

void toggle_page_fullscreen() {
    // The key press that leads here is a user gesture, which the browser asks for (it counts for
    // a few seconds, long enough for the event to reach the program).
    EM_ASM({
        var canvas = Module.canvas;
        if (document.fullscreenElement)
            document.exitFullscreen();
        else if (canvas && canvas.requestFullscreen)
            canvas.requestFullscreen().catch(function(e) { console.warn('full screen refused: ' + e); });
    });
}
#endif
