#pragma once

#include <QString>

#include <optional>

/// The client's version as the local notice file gives it: the `version` attribute of the second
/// child node of the document element (comments count as nodes; whitespace between elements does
/// not). Nothing when the path is empty, the file is missing, is no small regular file or is not
/// well-formed XML, or the node or attribute is not there.
std::optional<QString> ReadNoticeVersion(const QString &path);
