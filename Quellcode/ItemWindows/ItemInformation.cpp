#include "ItemWindows/ItemInformation.h"

#include <MYGUI/MyGUI.h>

#include "Base/StringConverter.h"
#include "ItemWindows/ItemInformationText.h"
#include "ItemWindows/ItemRules.h"
#include "Items/Item.h"
#include "Platform/Numbers.h"

namespace kelvanor {

namespace {

const char* const WidgetName = "ItemInformation";
constexpr int Width = 800;
constexpr int Height = 600;
// The picture's lower right corner inside the window. The value rows are scaled with the view
// but the window is not, so the rows reach across its top on a wide view; the lower right
// corner stays clear of them and of the few lines of a description.
constexpr int PictureRight = 764;
constexpr int PictureBottom = 564;

int scaled(double value, double factor) { return platform::truncateToInt32(value * factor); }

void showPointer() {
  if (WindowManager::getInstance().gui) MyGUI::PointerManager::getInstance().setVisible(true);
}

}  // namespace

ItemInformation::ItemInformation() {
  name = "ItemInformation";
  usesPointer = true;
}

ItemInformation::~ItemInformation() {
  destroyWindowWidget(WidgetName);
  removeCheckGui();
  showPointer();
}

void ItemInformation::setItem(Item* shown) {
  WidgetWindow::init();
  setOwnStyle({"KelvanorDialog", "font_DejaVuSans.17", "", ""});
  item = shown;
  registerCheckGui();
}

// The base's function is named in full because this one hides it; a bare call would find only the
// version without a parameter.
void ItemInformation::registerCheckGui() { WidgetWindow::registerCheckGui("ItemInformationCheckGui"); }

// On a view of 1024 × 764, x is (1024 - 800 - 100) × 0.5 = 62 and y is 32 times the view's
// vertical factor.
ItemInformation::Placement ItemInformation::placement(const ViewScale& view) {
  return {scaled(view.width - Width - 100, 0.5), scaled((view.height - Height - 100) * 0.5, view.sy)};
}

void ItemInformation::create() {
  beginRebuild(WidgetName);
  const ViewScale view = WindowManager::getInstance().viewScale();
  const Placement at = placement(view);
  x = at.x;
  y = at.y;
  width = Width;
  height = Height;
  if (!item || !createWindowWidget(WidgetName, "Popup")) return;

  const int pictureWidth = CellPixels * item->sizeX;
  const int pictureHeight = CellPixels * item->sizeY;
  // Measured back from the lower right corner: an item of 2 × 3 cells gives 80 × 120 pixels with
  // the upper left corner at (684, 444).
  auto* picture = host->createWidget<MyGUI::ImageBox>("ImageBox", PictureRight - pictureWidth,
                                                       PictureBottom - pictureHeight, pictureWidth, pictureHeight,
                                                       MyGUI::Align::Default, "");
  Gui::setImageTextureSafely(picture, wideToUtf8(item->Bild_Pfad));

  for (const InfoText& text : itemInformationRows(*item))
    addText(scaled(text.x, view.sx), scaled(text.y, view.sy), text.width, style->font, text.caption, "black");
  // Before scaling, the first line lies at 250 + 20 = 270, below the last value row at 190, and
  // each further one 20 lower.
  const std::vector<std::wstring> lines = descriptionLines(item->Description);
  for (std::size_t k = 0; k < lines.size(); ++k)
    addText(scaled(20, view.sx), scaled(250.0 + 20.0 * static_cast<double>(k + 1), view.sy), 700, 400, style->font,
            wideToUtf8(lines[k]), "black");
}

void ItemInformation::mouseClicked(std::string) { showPointer(); }

}  // namespace kelvanor
