/*
 * Checks that tooltips made from data, the entries of a dropdown and the address of a photo, read
 * back through shownToolTip exactly as typed, even when the text holds tags or an ampersand.
 */
#include "shared/ui/form_state.h"
#include "shared/ui/network_image.h"
#include "shared/ui/photo_fields.h"
#include "shared/ui/searchable_dropdown_field.h"
#include "tool_tip_text.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include <memory>

namespace {

// Names as people type them: markup must show as the characters, and an ampersand as itself.
const QString markedUpNames[] = {QStringLiteral("<b>BIG</b><img src=x> Suite"),
                                 QStringLiteral("Ben & Jerry's")};

TEST(DataToolTips, DropdownEntriesShowTheirLabelsAsTyped) {
    FormState form;
    QList<DropdownItem> items;
    for (const QString& name : markedUpNames) {
        items.append({name, name, name});
    }
    auto field = std::make_unique<SearchableDropdownField>(
        &form, QStringLiteral("room"),
        SearchableDropdownField::Options{.label = QStringLiteral("Room"), .items = items});
    field->openMenu();
    // Stops the test on a wrong count, because the loop uses the row as an index into
    // markedUpNames, which has two entries.
    ASSERT_EQ(field->menuList()->count(), 2);
    for (int row = 0; row < field->menuList()->count(); ++row) {
        EXPECT_EQ(shownToolTip(field->menuList()->item(row)->toolTip()), markedUpNames[row]);
    }
}

TEST(DataToolTips, APhotoShowsItsAddressAsTyped) {
    const QString address = QStringLiteral("http://127.0.0.1:1/<b>photo</b>&x.jpg");
    // The unique_ptr deletes the thumbnail when the test ends.
    std::unique_ptr<NetworkImage> thumbnail(photoThumbnail(address, 48));
    EXPECT_EQ(shownToolTip(thumbnail->toolTip()), address);
}

}  // namespace
