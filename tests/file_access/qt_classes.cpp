// Ways that code reaches a file through Qt, and some that only look like them. Each is built as an
// object of its own, named by the CMakeLists beside this file.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLockFile>
#include <QMovie>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrinter>
#include <QProcess>
#include <QResource>
#include <QSaveFile>
#include <QSettings>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QTextDocumentWriter>

#if defined(FORM_qfile)
bool Form(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly);
}
#elif defined(FORM_qfile_remove)
bool Form(const QString& name) { return QFile::remove(name); }
#elif defined(FORM_qsavefile)
// Writing goes to a temporary file that takes the place of the named one in commit; without that
// call the target would stay as it was.
bool Form(const QString& name) {
  QSaveFile file(name);
  return file.open(QIODevice::WriteOnly) && file.commit();
}
#elif defined(FORM_qtemporaryfile)
// No name is passed, because Qt picks one in the temporary folder. The file is deleted along with
// the object.
bool Form() {
  QTemporaryFile file;
  return file.open();
}
#elif defined(FORM_qtemporarydir)
// The constructor creates the folder and the destructor removes it at the end of this statement,
// so the caller receives only a name.
QString Form() { return QTemporaryDir().path(); }
#elif defined(FORM_qlockfile)
// Locking creates the file, and the destructor of the temporary releases the lock again.
bool Form(const QString& name) { return QLockFile(name).tryLock(); }
#elif defined(FORM_qsettings)
QVariant Form(const QString& name) { return QSettings(name, QSettings::IniFormat).value("key"); }
#elif defined(FORM_qpdfwriter)
bool Form(const QString& name) { return QPdfWriter(name).newPage(); }
#elif defined(FORM_qimagewriter)
bool Form(const QImage& image, const QString& name) { return QImageWriter(name).write(image); }
#elif defined(FORM_qsvggenerator)
// Only the name is noted here; the file is opened once a painter begins to draw on the generator.
void Form(const QString& name) {
  QSvgGenerator generator;
  generator.setFileName(name);
}
#elif defined(FORM_qdir_mkpath)
// Also creates missing parent folders and succeeds if the path already exists, whereas mkdir makes
// a single level.
bool Form(const QString& folder, const QString& name) {
  QDir dir(folder);
  return dir.mkpath(name);
}
#elif defined(FORM_qdir_mkdir)
bool Form(const QDir& dir, const QString& name) { return dir.mkdir(name); }
#elif defined(FORM_qdir_remove)
bool Form(QDir& dir, const QString& name) { return dir.remove(name); }
#elif defined(FORM_qdir_remove_recursively)
// Deletes the folder itself along with its contents. The call is not const, which is why the
// parameter is a copy.
bool Form(QDir dir) { return dir.removeRecursively(); }
#elif defined(FORM_qdir_rename)
// A default QDir stands for the current folder, against which relative names are resolved.
bool Form(const QString& from, const QString& to) { return QDir().rename(from, to); }
#elif defined(FORM_qdir_rmdir)
// Succeeds only for an empty folder.
bool Form(const QString& folder, const QString& name) { return QDir(folder).rmdir(name); }
#elif defined(FORM_qdir_of_a_file_info)
// No QDir is named in this form: it comes from the file info, and the path "." makes that very
// folder.
bool Form(const QFileInfo& info) { return info.dir().mkpath("."); }
#elif defined(FORM_qimage_save)
bool Form(const QImage& image, const QString& name) { return image.save(name); }
#elif defined(FORM_qimage_load)
bool Form(QImage& image, const QString& name) { return image.load(name); }
#elif defined(FORM_qimage_of_a_name)
// The constructor reads the file, and a failure shows only as a null image.
QImage Form(const QString& name) { return QImage(name); }
#elif defined(FORM_qpixmap_of_a_name)
QPixmap Form(const QString& name) { return QPixmap(name); }
#elif defined(FORM_qpixmap_save)
bool Form(const QPixmap& pixmap, const QString& name) { return pixmap.save(name, "PNG"); }
#elif defined(FORM_qimagereader_of_a_name)
QImage Form(const QString& name) { return QImageReader(name).read(); }
#elif defined(FORM_qimagereader_set_file_name)
// The reader belongs to the caller, and the new name replaces whatever it was reading from.
QImage Form(QImageReader& reader, const QString& name) {
  reader.setFileName(name);
  return reader.read();
}
#elif defined(FORM_qtextdocumentwriter)
bool Form(const QTextDocument& document, const QString& name) {
  return QTextDocumentWriter(name).write(&document);
}
#elif defined(FORM_qsvgrenderer_of_a_name)
bool Form(const QString& name) { return QSvgRenderer(name).isValid(); }
#elif defined(FORM_qsvgrenderer_load)
// The overload decides: a QString names a file, while a QByteArray would be the contents.
bool Form(QSvgRenderer& renderer, const QString& name) { return renderer.load(name); }
#elif defined(FORM_qmovie)
bool Form(const QString& name) { return QMovie(name).isValid(); }
#elif defined(FORM_qicon_of_a_name)
// The icon may put off reading the file until a picture is needed, so no open or load is visible
// here.
QIcon Form(const QString& name) { return QIcon(name); }
#elif defined(FORM_qicon_add_file)
void Form(QIcon& icon, const QString& name) { icon.addFile(name); }
#elif defined(FORM_qprocess_output_file)
// Takes effect when the process starts, and by default an existing file is then emptied.
void Form(QProcess& process, const QString& name) { process.setStandardOutputFile(name); }
#elif defined(FORM_qprocess_input_file)
void Form(QProcess& process, const QString& name) { process.setStandardInputFile(name); }
#elif defined(FORM_qprocess_error_file)
void Form(QProcess& process, const QString& name) { process.setStandardErrorFile(name); }
#elif defined(FORM_qprinter_output_file_name) || defined(FORM_qt_printer)
// Two forms share this code. The name is only noted until printing begins.
void Form(QPrinter& printer, const QString& name) { printer.setOutputFileName(name); }

// Look-alikes.
#elif defined(FORM_qdir_reading_a_path)
QString Form(const QString& folder, const QString& name) {
  // All of these calls work on the text of the path and leave the disk alone.
  return QDir::cleanPath(QDir(folder).absoluteFilePath(name)) + QFileInfo(name).dir().dirName();
}
#elif defined(FORM_qimage_in_memory)
// The same save function as in the forms above, but given a device instead of a name, so both
// pictures end up one after the other in the byte array.
QByteArray Form(const QByteArray& png) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImage::fromData(png, "PNG").save(&buffer, "PNG");
  QPixmap pixmap(QSize(4, 4));
  pixmap.save(&buffer, "PNG");
  return bytes;
}
#elif defined(FORM_qicon_of_a_resource)
QIcon Form(const QString& resource, const QPixmap& pixmap) {
  QPixmap drawn(QSize(16, 16));
  QPainter painter(&drawn);
  // The renderer receives bytes from a resource built into the program, so it treats them as
  // contents and not as a name.
  QSvgRenderer(QResource(resource).uncompressedData()).render(&painter);
  QIcon icon(pixmap);
  icon.addPixmap(drawn);
  return icon;
}
#elif defined(FORM_qprocess_started)
// Arguments go in a list of their own, with no shell to interpret them. The result is false if the
// program cannot start or takes longer than the default 30 seconds.
bool Form(QProcess& process, const QString& program) {
  process.start(program, {"--version"});
  return process.waitForFinished();
}
#elif defined(FORM_qstring_and_list_remove)
// These functions share only their names with those on files. With "open(abc" and the names x and
// y, the text shrinks to "abc", then "bc", and the result is "bcx,y". Both parameters are copies
// because both are changed.
QString Form(QString text, QStringList names) {
  names.removeAll(text);
  return text.remove("open(").remove(0, 1) + names.join(",");
}
#else
#error "No such form"
#endif
