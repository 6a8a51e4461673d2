// The shared routine library of the suite: every program includes this header.
#pragma once

#include "capacities.h"
#include "column_layout.h"
#include "control.h"
#include "errors.h"
#include "freeformat.h"
#include "fullres.h"
#include "layout.h"
#include "model_columns.h"
#include "model_traveltime.h"
#include "numeric.h"
#include "qwl.h"
#include "run_files.h"
#include "text.h"
#include "tt_run_files.h"
#include "units.h"
#include "velocity.h"
