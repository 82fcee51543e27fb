#pragma once

#include "core/text/AsciiString.h"

class GamePropertyContainer;
class TiXmlElement;

/// A container in XML: an element named for its type whose child elements, named for their
/// types, are the saved children; or a "saveXml" attribute that names the file holding them.
class GamePropertyContainerXmlForm
{
public:
    /// The common part; then a "saveXml" attribute (even an empty one) loads that file instead
    /// of the child elements, else the child elements are merged into the children.
    static void Parse(GamePropertyContainer& container, TiXmlElement* element);
    /// The common part; an element that is not a document root and has a path gets "saveXml"
    /// (and the file is saved when dirty), else one child element per saved child.
    static void Write(GamePropertyContainer& container, TiXmlElement* element);
    /// Parses the root element of the XML document at the path; a missing or bad file reads nothing.
    static void ReadFile(GamePropertyContainer& container, Vantle::AsciiString const& path);
    /// Writes the container as the root element of an XML document at the path.
    static void WriteFile(GamePropertyContainer& container, Vantle::AsciiString const& path);
};
