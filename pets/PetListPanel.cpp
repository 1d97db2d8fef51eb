/*
 * Sets up the list background, the row source and the table, and wires them together. The table's
 * touch listener feeds each point to the source, which uses it to find the tapped card.
 */
#include "pets/PetListPanel.h"

#include "engine/base/Log.h"
#include "pets/PetListDataSource.h"
#include "pets/PetScreensLayout.h"
#include "ui/ActionFactory.h"
#include "ui/KKTableView.h"

namespace L = PetScreensLayout;

namespace {

constexpr float kTableHeightTrim = 50;
constexpr float kTableBottom = 25;

}  // namespace

PetListPanel* PetListPanel::create() {
    return tide::createAutoreleased<PetListPanel>();
}

PetListPanel::~PetListPanel() {
    // The source and the table may outlive the panel if something else holds them, so each link is
    // cut here. Both can be null when initPanel() failed or never ran.
    if (dataSource_) dataSource_->dropListener();
    if (table_) {
        table_->setTouchPointListener({});
        table_->setDelegate(nullptr);
        table_->setDataSource(nullptr);
    }
}

bool PetListPanel::initPanel(petItemLineListener* listener) {
    const tide::Size size = ActionFactory::getInstance()->addTableViewUIBgTo(*this);

    dataSource_ = PetListDataSource::create(listener);
    if (!dataSource_) return false;
    KKTableView* table = KKTableView::createKK(
        dataSource_.get(), tide::Size(size.width, size.height - kTableHeightTrim));
    if (!table) {
        TIDE_LOGE("PetListPanel", "the pet table could not be made");
        return false;
    }
    table->setDirection(tide::ScrollView::Direction::Vertical);
    table->setDelegate(dataSource_.get());
    table->setPosition(0, kTableBottom);
    PetListDataSource* source = dataSource_.get();
    // The bare pointer stays valid because dataSource_ holds the source until the destructor has
    // cleared this listener.
    table->setTouchPointListener([source](tide::Vec2 at) { source->setTouchPoint(at); });
    addChild(table, 0, L::kListTableTag);
    table_ = table;
    return true;
}
