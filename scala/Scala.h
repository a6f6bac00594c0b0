#pragma once
// The Scala layer for callers: Scala scale and keyboard mapping files, their
// import into datasets and the export of a dataset, with every layer below.

#include "scala/CKeyboardMapping.h"
#include "scala/CScalaDegrees.h"
#include "scala/CScalaExport.h"
#include "scala/CScalaScale.h"
#include "scala/ScalaImport.h"
#include "tunfile/TunFile.h"
