// node run-extension-tests.mjs SERVER_URL WORKSPACE RUNNER_DIR SUITE_JS
// Opens the workbench with VS Code's extension-test harness: the test module
// SUITE_JS (inside the development extension RUNNER_DIR) runs in the extension
// host next to the installed extensions, and its outcome comes back through
// window.codeAutomationExit. Exit status 0 when run() resolved.
//
// A built workbench honours the harness's payload only with the smoke-test
// driver enabled, which code-server has no option for: the page's
// configuration is patched as the workbench reads it.
import { launch, workbenchUrl, deadline } from './browser.mjs';

const [server, workspace, runnerDir, suite] = process.argv.slice(2);
const timeoutMs = Number(process.env.TAGWRIGHT_TEST_TIMEOUT_MS || 240000);
const browser = await launch(process.env.CHROMIUM_CONFIG || '/tmp/tagwright-chromium');
let status = 1;
try {
  const page = await browser.newPage();
  page.on('console', (m) => {
    const text = m.text();
    // The test module's own lines come through $TAGWRIGHT_TEST_LOG; here only
    // what the workbench says about the extension going wrong.
    if (/tagwright/i.test(text) && /error|fail|cannot/i.test(text) && !/(^|\s)(ok|not ok) - /.test(text)) {
      console.log('[workbench]', text.slice(0, 2000));
    }
  });
  let exited;
  const exit = new Promise((resolve) => (exited = resolve));
  await page.exposeFunction('codeAutomationExit', (code) => exited(code));
  await page.evaluateOnNewDocument(() => {
    const get = Element.prototype.getAttribute;
    Element.prototype.getAttribute = function (name) {
      const value = get.call(this, name);
      if (this.id !== 'vscode-workbench-web-configuration' || name !== 'data-settings') return value;
      const config = JSON.parse(value);
      config.developmentOptions = { ...config.developmentOptions, enableSmokeTestDriver: true };
      return JSON.stringify(config);
    };
  });
  // code-server's remote authority is the literal "remote".
  const remote = (p) => `vscode-remote://remote${p}`;
  await page.goto(workbenchUrl(server, workspace, [['extensionDevelopmentPath', remote(runnerDir)], ['extensionTestsPath', remote(suite)]]));
  const code = await Promise.race([exit, deadline(timeoutMs, 'extension tests')]);
  console.log(`extension tests exit code: ${code}`);
  status = code === 0 ? 0 : 1;
} catch (error) {
  console.error(`run-extension-tests: ${error.message}`);
} finally {
  await Promise.race([browser.close(), new Promise((r) => setTimeout(r, 10000).unref())]);
}
process.exit(status);
