// The text of a description element, as the registry and configuration
// explorers show it.
#include "browser/descriptiontext.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace tw;

namespace {

QString textOfFirstElement(const QByteArray &xml)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(xml.constData(), std::size_t(xml.size())));
    return elementText(document.document_element());
}

TEST(ElementText, NestedTextInDocumentOrder)
{
    EXPECT_EQ(textOfFirstElement("<v>Days kept, <b>at <i>most</i></b> 90.<![CDATA[ <raw> ]]></v>"),
              u"Days kept, at most 90. <raw> "_qs);
    EXPECT_EQ(textOfFirstElement("<v/>"), QString());
    EXPECT_EQ(textOfFirstElement("<v><a/><b/></v>"), QString());
}

// Far deeper than the stack would allow a recursive walk.
TEST(ElementText, DeepNestingIsWalkedWithoutRecursion)
{
    constexpr int Depth = 300000;
    QByteArray xml = "<v>start ";
    for (int i = 0; i < Depth; ++i)
        xml += "<b>";
    xml += "middle";
    for (int i = 0; i < Depth; ++i)
        xml += "</b>";
    xml += " end</v>";
    EXPECT_EQ(textOfFirstElement(xml), u"start middle end"_qs);
}

}  // namespace
