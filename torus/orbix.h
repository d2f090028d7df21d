#pragma once
// The torus part: spinning, breathing tori on a fixed 670-frame script.

void orbix_main();
