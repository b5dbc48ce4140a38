// The fixed GL state everything is drawn under: the window's, the assets' and the benchmarks' floor alike.
#pragma once

// The projection for a picture of the given aspect (width over height), the clear values, no
// depth test, textures and smooth shading: set with every window.
void set_fixed_gl_state(double aspect);
// Alpha blending, back faces culled (every quad faces the viewer), cleared buffers, white: set
// once the pictures are loaded.
void set_drawing_state();
