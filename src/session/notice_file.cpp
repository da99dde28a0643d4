/*
 * Reads a version text from a small local XML file, loading it under a size limit and parsing it
 * in memory. A read error, a parse error and a missing node or attribute all give the same empty
 * result, so a caller cannot tell them apart.
 */
#include "notice_file.h"

#include "platform/small_file.h"

#include <pugixml.hpp>

namespace {

// The notice is a few lines of XML; a file much larger than that is not one.
constexpr qint64 MaxNoticeBytes = 1024 * 1024;
constexpr const char *VersionAttribute = "version";

} // namespace

std::optional<QString> ReadNoticeVersion(const QString &path)
{
    if (path.isEmpty()) {
        return std::nullopt;
    }
    QByteArray content;
    try {
        content = platform::ReadSmallFile(path, MaxNoticeBytes);
    } catch (const platform::FileReadError &) {
        return std::nullopt;
    }
    pugi::xml_document document;
    // The default mode drops comments; keeping them lets a leading comment take index 0.
    if (!document.load_buffer(content.constData(), size_t(content.size()),
                              pugi::parse_default | pugi::parse_comments)) {
        return std::nullopt;
    }
    int index = 0;
    for (const pugi::xml_node &child : document.document_element().children()) {
        if (index++ != 1) {
            continue;
        }
        const pugi::xml_attribute attribute = child.attribute(VersionAttribute);
        if (!attribute) {
            return std::nullopt;
        }
        // An attribute that is present but empty gives an empty text, not an empty optional.
        return QString::fromUtf8(attribute.value());
    }
    return std::nullopt;
}
