#pragma once
#include "RespostesMissatges.h"

using DialegsEmpreses = RespostesMissatges;
