/* Debian's libstb holds the PNG writer's code for the machine's own builds;
   the browser build compiles it from the same header. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
