#pragma once
// Dialog files: UTF-16LE XML with a byte-order mark. The root's name is not looked at; its
// first "meta" names the speaker, every "disput" is a node.
#include <string>

#include "Dialogs/DialogNode.h"

namespace kelvanor {

struct XmlElement;

// Fills the speaker name and the nodes from the root (both emptied first; a null root leaves
// them empty). A later node with an id already read replaces the earlier one.
void parseDialog(const XmlElement* root, std::string& speakerName, DialogNodes& nodes);

// Reads the file (backslashes allowed) and parses it. A file that cannot be read or parsed
// prints the XML reader's console line and leaves both empty.
void loadDialog(const std::string& file, std::string& speakerName, DialogNodes& nodes);

}  // namespace kelvanor
