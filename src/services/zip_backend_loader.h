#pragma once

#include "platform/backend_plugin.h"

/// The module of the ZIP backend (zip_backend.h), one per process and loaded the first time a
/// feature asks it for the backend: the archive store and the workbook import read their ZIP
/// files through it.
///
///     const ZipBackend &zip = ZipBackendPlugin().Require<ZipBackend, MyError>(message);
const platform::BackendPlugin &ZipBackendPlugin();
