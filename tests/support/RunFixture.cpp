#include "RunFixture.h"
