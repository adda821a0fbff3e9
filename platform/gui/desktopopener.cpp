/*
 * Checks a web address, mail address or file name and hands it to the desktop as a URL. Each of
 * the three open functions ends either in a refusal, which shows one warning and returns false, or
 * in the common hand-over, which calls the installed opener or, when that is empty,
 * QDesktopServices.
 */
#include "platform/gui/desktopopener.h"

#include <sys/stat.h>

#include <QDesktopServices>
#include <QUrl>

#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/sysutils.h"

namespace {

TDesktopOpenProc& InstalledOpener() {
  static TDesktopOpenProc opener;
  return opener;
}

bool HandOver(const QUrl& url) {
  if (const TDesktopOpenProc& opener = InstalledOpener())
    return opener(AnsiString(url.toEncoded().constData()));
  return QDesktopServices::openUrl(url);
}

bool Refuse(const AnsiString& Text) {
  MessageDlg(Text, mtWarning, {mbOK});
  return false;
}

bool HasScheme(const AnsiString& text, const char* scheme) {
  const AnsiString prefix = AnsiString(scheme) + ":";
  return text.size() > prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// The real path of a file or folder, links followed; empty when it does not exist.
AnsiString RealPath(const AnsiString& name) {
  char buf[PATH_MAX];
  const std::string os = OsFileName(name);
  return ::realpath(os.c_str(), buf) ? FromOsFileName(buf) : AnsiString();
}

}  // namespace

bool OpenURL(const AnsiString& URL) {
  const AnsiString trimmed = Trim(URL);
  if (!HasScheme(trimmed, "http") && !HasScheme(trimmed, "https"))
    return Refuse("Only web addresses (http or https) can be opened: " + trimmed);
  const QUrl url(QString::fromLatin1(trimmed.c_str()), QUrl::StrictMode);
  // An address such as "http:page" passes the scheme test but names no host, so the host is
  // checked separately.
  if (!url.isValid() || url.host().isEmpty()) return Refuse("This is not a valid web address: " + trimmed);
  return HandOver(url);
}

bool OpenMailAddress(const AnsiString& Address) {
  const AnsiString a = Trim(Address);
  const size_t at = a.find('@');
  // Exactly one "@" with text on both sides is required. The listed characters would separate
  // several addresses or, as in "a@b?cc=c", add further fields to the mailto URL.
  const bool single = at != AnsiString::npos && at > 0 && at + 1 < a.size() &&
                      a.find('@', at + 1) == AnsiString::npos &&
                      a.find_first_of(" ,;:?&<>\"'()[]\\/\r\n\t") == AnsiString::npos;
  if (!single) return Refuse("This is not a single e-mail address: " + a);
  return HandOver(QUrl(QString::fromLatin1(("mailto:" + a).c_str())));
}

bool OpenLocalFile(const AnsiString& FileName, const AnsiString& BaseFolder, const AnsiString& Anchor) {
  const AnsiString refused = "The file cannot be opened here: " + FileName;
  const AnsiString path = RealPath(FileName);
  const AnsiString base = RealPath(BaseFolder);
  if (path.empty() || base.empty()) return Refuse(refused);
  // The closing delimiter makes the prefix test stop at a folder boundary: with base /data/doc,
  // the file /data/docs/a.txt does not match "/data/doc/". Both paths are resolved first, so ".."
  // and links cannot change the result of the comparison.
  const AnsiString folder = IncludeTrailingPathDelimiter(base);
  if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return Refuse(refused);
  struct stat st {};
  if (::stat(OsFileName(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Refuse(refused);
  // One execute bit is enough for a refusal, whether it belongs to the owner, the group or others.
  if ((st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) return Refuse(refused);
  if (SameText(ExtractFileExt(path), ".desktop")) return Refuse(refused);
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(OsFileName(path)));
  // The anchor is set apart from the path, so a "#" in the file name itself stays part of the
  // name.
  if (!Anchor.empty()) url.setFragment(QString::fromLatin1(Anchor.c_str()));
  return HandOver(url);
}

void SetDesktopOpener(TDesktopOpenProc Opener) {
  InstalledOpener() = std::move(Opener);
}
