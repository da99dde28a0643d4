#pragma once

/// Registers the `:/db` resources (schema, operations, demo data). Linking `backoffice_db`
/// registers them already; calling this as well is harmless and keeps a linker that drops
/// unused objects from losing them.
void InitBackOfficeResources();
