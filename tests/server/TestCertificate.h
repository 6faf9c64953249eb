/*
 * Builds a key and a matching self-signed certificate with OpenSSL and writes both as PEM files
 * under /tmp. The constructor does all the work, callers use the two public paths, and the
 * destructor unlinks the files, so the object must outlive any reading of them.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

namespace cardroom::test {

// A self-signed certificate for 127.0.0.1 and localhost, made for the test and removed after it.
class TestCertificate {
public:
    TestCertificate() {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        // Versions count from zero, so 2 means X.509 v3, which extensions need.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
            // The certificate gets a copy, so the extension is still ours to free.
            X509_add_ext(cert, extension, -1);
            X509_EXTENSION_free(extension);
        }
        // Signing covers everything set above, so it has to come last.
        X509_sign(cert, key, EVP_sha256());
        certificateFile = Write("cert", [&](FILE* f) { PEM_write_X509(f, cert); });
        keyFile = Write(
            "key", [&](FILE* f) { PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr); });
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    ~TestCertificate() {
        ::unlink(certificateFile.c_str());
        ::unlink(keyFile.c_str());
    }

    std::string certificateFile;
    std::string keyFile;

private:
    template <class F>
    static std::string Write(const char* what, F&& write) {
        std::string name = std::string("/tmp/cardroom-test-") + what + "-XXXXXX";
        // mkstemp fills in the six X's in place, so name holds the real path afterwards.
        const int fd = ::mkstemp(name.data());
        FILE* file = ::fdopen(fd, "w");
        write(file);
        // Flushes the PEM text and also closes fd.
        std::fclose(file);
        return name;
    }
};

}  // namespace cardroom::test
