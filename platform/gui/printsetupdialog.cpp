/*
 * Lets the user choose paper size and orientation for the program's printer. Execute copies the
 * printer's settings into the fields, runs the common dialog and writes the fields back after
 * acceptance; ShowDialog builds the Qt dialog from those fields and changes them on OK.
 */
#include "platform/gui/printsetupdialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPageSize>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr QPageSize::PageSizeId Papers[] = {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::Letter,
                                            QPageSize::Legal};

}  // namespace

bool TPrinterSetupDialog::Execute() {
  TPrinter* printer = Printer();
  FPaperWidth = printer->PaperWidthMM();
  FPaperHeight = printer->PaperHeightMM();
  FOrientation = printer->Orientation();
  // A cancelled dialog leaves the printer untouched, though the fields keep what was loaded or
  // set.
  if (!TCommonDialog::Execute()) return false;
  printer->SetPaperSizeMM(FPaperWidth, FPaperHeight);
  printer->SetOrientation(FOrientation);
  return true;
}

bool TPrinterSetupDialog::ShowDialog() {
  QDialog dialog;
  dialog.setWindowTitle("Print Setup");
  auto* paper = new QComboBox(&dialog);
  int current = 0;
  for (size_t i = 0; i < std::size(Papers); i++) {
    const QSizeF size = QPageSize::size(Papers[i], QPageSize::Millimeter);
    paper->addItem(QPageSize::name(Papers[i]));
    // A tolerance of 1 mm absorbs rounding: 216 by 279 still selects Letter, 215.9 by 279.4. A
    // size that matches no entry leaves index 0, A4, selected.
    if (std::abs(size.width() - FPaperWidth) < 1 && std::abs(size.height() - FPaperHeight) < 1)
      current = static_cast<int>(i);
  }
  paper->setCurrentIndex(current);
  auto* portrait = new QRadioButton("Portrait", &dialog);
  auto* landscape = new QRadioButton("Landscape", &dialog);
  (FOrientation == poLandscape ? landscape : portrait)->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* form = new QFormLayout;
  form->addRow("Paper size:", paper);
  form->addRow("Orientation:", portrait);
  form->addRow("", landscape);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The combo box was filled in the order of Papers, so its index picks the paper.
  const QSizeF size =
      QPageSize::size(Papers[static_cast<size_t>(paper->currentIndex())], QPageSize::Millimeter);
  SetPaperSizeMM(size.width(), size.height());
  FOrientation = landscape->isChecked() ? poLandscape : poPortrait;
  return true;
}
