#include "HeadlessGLContext.h"
