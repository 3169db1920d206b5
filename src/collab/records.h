#pragma once

// Every record that the collaboration flows store.

#include "collab/records/drafts.h"
#include "collab/records/hashes.h"
#include "collab/records/kept.h"
#include "collab/records/merge.h"
#include "collab/records/project.h"
#include "collab/records/switch.h"
