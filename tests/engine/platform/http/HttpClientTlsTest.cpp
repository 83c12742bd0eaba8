// Certificate checks of the real client against a TLS server in this process. The server's
// certificate is made for each test, so the client only trusts it when told to.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/platform/http/HttpClient.h"
#include "tests/engine/platform/http/LoopbackServer.h"

namespace engine::platform::testing {
namespace {

// Writes a fresh key and a self-signed certificate whose subject names are `alternativeNames`
// (OpenSSL's form, "IP:127.0.0.1" or "DNS:example.org"). False when OpenSSL refuses.
bool WriteSelfSignedCertificate(const std::filesystem::path& certificateFile,
                                const std::filesystem::path& keyFile,
                                const std::string& alternativeNames) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // Carries the first failure to the end: later steps are skipped or leave it false, and the
    // function still reaches the clean-up.
    bool ok = key != nullptr && certificate != nullptr;
    if (ok) {
        // The field counts from zero, so 2 means X.509 version 3, the version that allows the
        // extensions added below.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from one hour ago until 24 hours ahead, so the certificate is already in force
        // when the handshake follows straight away.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("pim test server"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, and the signature below uses the certificate's own
        // key; together these make it self-signed.
        X509_set_issuer_name(certificate, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        // CA:TRUE lets the certificate act as its own authority when the client is given it as the
        // authority file. The alternative names are what the client compares with the host in the
        // URL.
        for (const auto& [nid, value] :
             {std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")},
              std::pair{NID_subject_alt_name, alternativeNames}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
            // X509_add_ext stores a copy, so the extension made here must still be freed. It is
            // null when OpenSSL cannot parse the text, which the check catches before adding it.
            ok = ok && extension != nullptr && X509_add_ext(certificate, extension, -1) == 1;
            X509_EXTENSION_free(extension);
        }
        // Signing comes last because the signature covers the fields and extensions set above; a
        // change after it would make the signature wrong. The call returns the signature's length,
        // hence the test for more than 0.
        ok = ok && X509_sign(certificate, key, EVP_sha256()) > 0;
    }
    if (ok) {
        FILE* certificateOut = std::fopen(certificateFile.c_str(), "w");
        FILE* keyOut = std::fopen(keyFile.c_str(), "w");
        // Nothing is written unless both files opened. The key goes out without a cipher, so the
        // server can load it without a password.
        ok = certificateOut != nullptr && keyOut != nullptr &&
             PEM_write_X509(certificateOut, certificate) == 1 &&
             PEM_write_PrivateKey(keyOut, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        if (certificateOut != nullptr) {
            // Closing also flushes the buffer, so the whole text is in the file before the server
            // reads it.
            std::fclose(certificateOut);
        }
        if (keyOut != nullptr) {
            std::fclose(keyOut);
        }
    }
    // Reached on success and failure alike; OpenSSL's free functions accept null, so a
    // half-finished set-up needs no extra checks.
    X509_free(certificate);
    EVP_PKEY_free(key);
    return ok;
}

class HttpClientTlsTest : public engine::testing::EngineFixture {};

TEST_F(HttpClientTlsTest, CertificatesAndHostNamesAreVerified) {
    struct Row {
        const char* name;
        const char* alternativeNames;
        bool trustTheCertificate;
        bool succeeds;
    };
    // The rows separate two checks: the first fails because nobody trusts the issuer although the
    // address matches, the third because the name differs although the issuer is trusted. Only
    // with both right does the request go through.
    const Row rows[] = {
        {"a certificate nobody vouches for", "IP:127.0.0.1", false, false},
        {"a trusted certificate for this address", "IP:127.0.0.1", true, true},
        {"a trusted certificate for another host", "DNS:example.org", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared before the server and the client, so it is destroyed after both of them.
        const engine::testing::TempFolder folder("pim-platform");
        const auto certificateFile = folder / "server.pem";
        const auto keyFile = folder / "server.key";
        ASSERT_TRUE(WriteSelfSignedCertificate(certificateFile, keyFile, row.alternativeNames));
        LoopbackServer server(
            [](LoopbackServer&, const httplib::Request&, httplib::Response& answer) {
                answer.set_content("secret", "text/plain");
            },
            std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str()));
        ASSERT_TRUE(server.Started());

        HttpClientSettings settings;
        if (row.trustTheCertificate) {
            // The self-signed certificate is its own issuer, so the same file serves as the
            // authority to trust.
            settings.CertificateAuthorityFile = certificateFile.string();
        }
        HttpClient http(settings);
        http.AttachTo(GetEngine());
        // Built by hand because the server's Url() gives an http address.
        const HttpRequest request =
            http.Post("https://127.0.0.1:" + std::to_string(server.Port()) + "/events", "data");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(request.IsDone());

        const HttpResult& result = request.Result();
        EXPECT_EQ(result.Succeeded(), row.succeeds) << result.Error;
        if (row.succeeds) {
            EXPECT_EQ(result.Text, "secret");
        } else {
            EXPECT_EQ(result.Failure, HttpFailureKind::Tls) << result.Error;
            // The server counts a request once it has read it over the finished TLS connection, so
            // 0 shows that the client gave up before sending the POST.
            EXPECT_EQ(server.RequestCount(), 0U) << "nothing is sent over an unverified channel";
        }
    }
}

}  // namespace
}  // namespace engine::platform::testing
