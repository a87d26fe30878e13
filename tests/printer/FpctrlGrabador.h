#pragma once
// A printer library that records every call and answers from a script:
// which port names open, on which of them a printer answers, what SendCmd
// returns, and what answer file a status request leaves behind.

#include "UVav_AvudizeZA.h"

#include <QFile>
#include <QSet>

#include <functional>
#include <string>
#include <vector>

class FpctrlGrabador : public FpctrlBackend {
public:
    std::vector<std::string> llamadas;
    QSet<QByteArray> puertosQueAbren;      // OpenFpctrl true
    QSet<QByteArray> puertosConImpresora;  // CheckFprinter true after opening one of these
    std::vector<bool> respuestasEnvio;     // SendCmd results in turn; true once they run out
    int estadoDevuelto = 0;
    int errorDevuelto = 0;
    QByteArray contenidoRespuesta;          // what UploadStatusCmd writes into the file
    bool resultadoEstado = true;

    FpctrlGrabador() { InstalarFpctrl(this); }
    ~FpctrlGrabador() override { InstalarFpctrl(nullptr); }

    // Only the command texts sent, in order.
    std::vector<QByteArray> enviados() const { return enviados_; }

    bool OpenFpctrl(const char* puerto) override
    {
        llamadas.push_back(std::string("Open:") + (puerto ? puerto : "(null)"));
        abierto_ = puerto ? QByteArray(puerto) : QByteArray();
        return puerto && puertosQueAbren.contains(abierto_);
    }
    bool CheckFprinter() override
    {
        llamadas.push_back("Check");
        return puertosConImpresora.contains(abierto_);
    }
    bool CloseFpctrl() override
    {
        llamadas.push_back("Close");
        return true;
    }
    bool SendCmd(int* estado, int* error, const char* comando) override
    {
        llamadas.push_back(std::string("Send:") + (comando ? comando : "(null)"));
        enviados_.push_back(comando ? QByteArray(comando) : QByteArray());
        *estado = estadoDevuelto;
        *error = errorDevuelto;
        if (envio_ < respuestasEnvio.size())
            return respuestasEnvio[envio_++];
        return true;
    }
    bool UploadStatusCmd(int* estado, int* error, const char* comando,
                         const char* archivo) override
    {
        llamadas.push_back(std::string("Upload:") + (comando ? comando : "(null)") + "|"
                           + (archivo ? archivo : "(null)"));
        *estado = estadoDevuelto;
        *error = errorDevuelto;
        if (archivo && !contenidoRespuesta.isNull()) {
            QFile f(QString::fromLatin1(archivo));
            if (f.open(QIODevice::WriteOnly))
                f.write(contenidoRespuesta);
        }
        return resultadoEstado;
    }

private:
    QByteArray abierto_;
    std::vector<QByteArray> enviados_;
    size_t envio_ = 0;
};
