#pragma once

// Qt Quick draws with OpenGL unless told otherwise. Where OpenGL can only be Mesa's software
// rasteriser (an X server without direct rendering: Xvfb, most VNC and remote desktops), every
// frame is the whole window rasterised on the CPU, a caret blink included, after shaders have
// been compiled at start. Qt Quick's own software renderer then draws the same scene for a
// fraction of the cost: it starts at once and redraws only what changed. Call before the first
// window exists. A choice made in the environment (QT_QUICK_BACKEND, QSG_RHI_BACKEND) stands.
void chooseSceneGraphForDisplay();
