#include "Z72.Actualitzacio.Client.h"

#include "Z72.Operacions.ActualitzacioModuls_B.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

tZ72ClientActualitzacio::tZ72ClientActualitzacio(const QString& parAdreca, QObject* parent)
    : QObject(parent), fAdreca(parAdreca), fXarxa(new QNetworkAccessManager(this))
{
    const tZ72ConfiguracioProxy p = LlegeixConfiguracioProxy();
    if (p.Existeix && !p.Servidor.isEmpty()) {
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, p.Servidor, quint16(p.Port));
        if (!p.Usuari.isEmpty()) {
            proxy.setUser(p.Usuari);
            proxy.setPassword(p.Clau);
        }
        fXarxa->setProxy(proxy);
    }
    fXarxa->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

tZ72ClientActualitzacio::~tZ72ClientActualitzacio() = default;

QString tZ72ClientActualitzacio::Adreca(const QString& parCami) const
{
    if (fAdreca.isEmpty())
        return {};
    QString cami = parCami;
    cami.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return fAdreca + cami;
}

QNetworkReply* tZ72ClientActualitzacio::Envia(const QString& parCami)
{
    const QUrl url(Adreca(parCami));
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        fError = QStringLiteral("Dirección del servicio de actualizaciones no configurada.");
        return nullptr;
    }
    QNetworkRequest req(url);
    req.setRawHeader("Accept", "text/html, */*");
    req.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible)"));
    req.setTransferTimeout(60000);
    return fXarxa->get(req);
}

QString tZ72ClientActualitzacio::Consulta(const QString& parCami)
{
    fError.clear();
    QNetworkReply* r = Envia(parCami);
    if (!r)
        return {};
    fActual = r;
    QEventLoop bucle;
    connect(r, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    if (!r->isFinished())
        bucle.exec();
    fActual = nullptr;
    QString resposta;
    if (r->error() == QNetworkReply::NoError)
        resposta = QString::fromLatin1(r->read(30000));
    else
        fError = r->errorString();
    r->deleteLater();
    return resposta;
}

bool tZ72ClientActualitzacio::Descarrega(const QString& parCami, QIODevice& parDesti,
                                         const std::function<void(qint64, qint64)>& parProgres)
{
    fError.clear();
    QNetworkReply* r = Envia(parCami);
    if (!r)
        return false;
    fActual = r;
    bool escrit = true;
    connect(r, &QNetworkReply::readyRead, this, [&] {
        const QByteArray bloc = r->readAll();
        if (parDesti.write(bloc) != bloc.size())
            escrit = false;
    });
    if (parProgres)
        connect(r, &QNetworkReply::downloadProgress, this, parProgres);
    QEventLoop bucle;
    connect(r, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    if (!r->isFinished())
        bucle.exec();
    fActual = nullptr;
    const QByteArray resta = r->readAll();
    if (!resta.isEmpty() && parDesti.write(resta) != resta.size())
        escrit = false;
    const bool ok = r->error() == QNetworkReply::NoError && escrit && !fCancelat;
    if (r->error() != QNetworkReply::NoError)
        fError = r->errorString();
    r->disconnect(this);
    r->deleteLater();
    return ok;
}

void tZ72ClientActualitzacio::Cancela()
{
    fCancelat = true;
    if (fActual)
        fActual->abort();
}
