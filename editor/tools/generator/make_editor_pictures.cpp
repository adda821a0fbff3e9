// Draws the pictures of the structure editor (editor/tools/picturetable.h) into a folder as PNG
// files with a Qt resource list that names them, for the build to compile into the program.
// Usage: make_editor_pictures FOLDER, or make_editor_pictures --sheets FOLDER for the contact
// sheets (contactsheets.h).
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "drawing/layerservices.h"
#include "editor/tools/generator/contactsheets.h"
#include "editor/tools/picturetable.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/programstrings.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  RegisterModuleStringTable(&ProgramStringTable());
  RegisterDrawingLayerServices();
  const bool sheets = argc == 3 && std::string(argv[1]) == "--sheets";
  if (argc != 2 && !sheets) {
    std::fprintf(stderr, "usage: make_editor_pictures [--sheets] FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[argc - 1]);
  QDir().mkpath(folder);
  if (sheets) {
    try {
      return WriteContactSheets(folder) ? 0 : 1;
    } catch (const Exception& e) {
      std::fprintf(stderr, "%s\n", e.Message().c_str());
      return 1;
    }
  }
  QString qrc = "<RCC>\n  <qresource prefix=\"/zarn/bitmaps\">\n";
  try {
    for (const TPictureEntry& e : EditorPictures()) {
      const QString file = QString::fromStdString(e.Name) + ".png";
      if (!DrawPicture(e).save(folder + "/" + file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
      }
      qrc += "    <file>" + file + "</file>\n";
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    return 1;
  }
  qrc += "  </qresource>\n</RCC>\n";
  QFile out(folder + "/pictures.qrc");
  if (!out.open(QIODevice::WriteOnly) || out.write(qrc.toUtf8()) < 0) return 1;
  return 0;
}
