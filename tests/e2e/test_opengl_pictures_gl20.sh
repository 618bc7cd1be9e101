#!/bin/bash
# test_opengl_pictures.sh through the OpenGL 2.0 / ES 2.0 path (shaders).
export LUMO_GL_VERSION=2.0
exec bash "$(dirname "${BASH_SOURCE[0]}")/test_opengl_pictures.sh"
