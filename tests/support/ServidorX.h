#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

// An X server of a test's own (Xvfb on a display it picks itself), for what the offscreen
// platform cannot show: the system clipboard between processes. It ends with the object.
class ServidorX {
public:
    ServidorX() = default;
    ~ServidorX();
    ServidorX(const ServidorX&) = delete;
    ServidorX& operator=(const ServidorX&) = delete;
    // Starts Xvfb and waits until it takes connections; false when Xvfb is missing or fails.
    bool Arrenca();
    QString Display() const { return fDisplay; }
    // The environment of a Qt program on this display (platform xcb).
    QProcessEnvironment Entorn(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

private:
    QProcess fXvfb;
    QString fDisplay;
};

}  // namespace testsupport
