#pragma once
// The HTTP client of the update run: GET requests on the update service's base address,
// through the proxy of "PROXY.INI", with the certificate checks of the TLS library. Calls
// block while the event loop keeps running, as the window's handlers expect.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QIODevice;

class tZ72ClientActualitzacio : public QObject {
    Q_OBJECT
public:
    explicit tZ72ClientActualitzacio(const QString& parAdreca, QObject* parent = nullptr);
    ~tZ72ClientActualitzacio() override;

    // The reply text of a query path ("/z72/prg/php/…?" + scrambled text); empty on any failure.
    // At most 30,000 bytes are read, as single-byte text.
    QString Consulta(const QString& parCami);
    // Downloads a path into a device; parProgres gets (received, total) on every block.
    bool Descarrega(const QString& parCami, QIODevice& parDesti,
                    const std::function<void(qint64, qint64)>& parProgres = {});
    // Drops the request in progress (exit button).
    void Cancela();
    bool Cancelat() const { return fCancelat; }
    // The full address of a path; empty when no base address is configured.
    QString Adreca(const QString& parCami) const;
    QString DarrerError() const { return fError; }

private:
    QNetworkReply* Envia(const QString& parCami);
    QString fAdreca;
    QNetworkAccessManager* fXarxa = nullptr;
    QNetworkReply* fActual = nullptr;
    bool fCancelat = false;
    QString fError;
};
