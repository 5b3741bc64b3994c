-- Text without accents, for the reports that merge names typed in different
-- ways ("São Paulo" and "Sao Paulo"). The unaccent extension does the work
-- where the server has it; a plain letter map stands in where it has not or
-- where this login may not create it. The extension lives in a schema of its
-- own, so that public keeps only functions whose rights the system sets. Runs after the upgrade on every install
-- and upgrade; one statement per batch.

DO $$
BEGIN
    CREATE SCHEMA IF NOT EXISTS extensoes;
    GRANT USAGE ON SCHEMA extensoes TO PUBLIC;
    IF EXISTS (SELECT 1 FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace
               WHERE e.extname = 'unaccent' AND n.nspname = 'public') THEN
        ALTER EXTENSION unaccent SET SCHEMA extensoes;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_extension WHERE extname = 'unaccent')
       AND EXISTS (SELECT 1 FROM pg_available_extensions WHERE name = 'unaccent') THEN
        BEGIN
            CREATE EXTENSION unaccent SCHEMA extensoes;
        EXCEPTION WHEN OTHERS THEN
            RAISE NOTICE 'unaccent: %', SQLERRM;
        END;
    END IF;
    IF EXISTS (SELECT 1 FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace
               WHERE e.extname = 'unaccent' AND n.nspname = 'extensoes') THEN
        EXECUTE $f$
            CREATE OR REPLACE FUNCTION public.FNTiraAcentos(texto TEXT) RETURNS TEXT
            LANGUAGE sql IMMUTABLE PARALLEL SAFE
            AS 'SELECT extensoes.unaccent(''extensoes.unaccent''::regdictionary, texto)'
        $f$;
    ELSE
        EXECUTE $f$
            CREATE OR REPLACE FUNCTION public.FNTiraAcentos(texto TEXT) RETURNS TEXT
            LANGUAGE sql IMMUTABLE PARALLEL SAFE
            AS 'SELECT translate(texto, ''ÁÀÂÃÄáàâãäÉÈÊËéèêëÍÌÎÏíìîïÓÒÔÕÖóòôõöÚÙÛÜúùûüÇçÑñ'',
                                        ''AAAAAaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNn'')'
        $f$;
    END IF;
END
$$
