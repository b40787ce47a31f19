-- MySQL dump 10.13  Distrib 5.7.40, for Linux (x86_64)
--
-- Host: localhost    Database: shop
-- ------------------------------------------------------
-- Server version	5.7.40

/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;
/*!40101 SET NAMES utf8 */;
/*!40103 SET TIME_ZONE='+00:00' */;
/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;

--
-- Table structure for table `cms_arctype`
--

DROP TABLE IF EXISTS `cms_arctype`;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8 */;
CREATE TABLE `cms_arctype` (
  `id` smallint(5) unsigned NOT NULL AUTO_INCREMENT,
  `reid` smallint(5) unsigned NOT NULL DEFAULT '0',
  `sortrank` smallint(5) unsigned NOT NULL DEFAULT '50',
  `typename` char(30) NOT NULL DEFAULT '',
  `typedir` char(60) NOT NULL DEFAULT '',
  `ispart` smallint(6) NOT NULL DEFAULT '0',
  `channeltype` smallint(6) DEFAULT '1',
  `typenameen` char(30) NOT NULL DEFAULT '' COMMENT 'English name, a column of this site',
  PRIMARY KEY (`id`),
  KEY `reid` (`reid`,`ispart`),
  KEY `sortrank` (`sortrank`)
) ENGINE=MyISAM AUTO_INCREMENT=3 DEFAULT CHARSET=utf8;
/*!40101 SET character_set_client = @saved_cs_client */;

--
-- Dumping data for table `cms_arctype`
--

LOCK TABLES `cms_arctype` WRITE;
/*!40000 ALTER TABLE `cms_arctype` DISABLE KEYS */;
INSERT INTO `cms_arctype` VALUES (1,0,2,'产品中心','{cmspath}/a/products',0,1,'Products'),(2,1,1,'茶具','{cmspath}/a/products/tea',0,1,'Tea sets');
/*!40000 ALTER TABLE `cms_arctype` ENABLE KEYS */;
UNLOCK TABLES;

--
-- Table structure for table `cms_archives`
--

DROP TABLE IF EXISTS `cms_archives`;
CREATE TABLE `cms_archives` (
  `id` mediumint(8) unsigned NOT NULL DEFAULT '0',
  `typeid` smallint(5) unsigned NOT NULL DEFAULT '0',
  `flag` set('c','h','p','f','s','j','a','b') DEFAULT NULL,
  `click` mediumint(8) unsigned NOT NULL DEFAULT '0',
  `title` char(60) NOT NULL DEFAULT '',
  `pubdate` int(10) unsigned NOT NULL DEFAULT '0',
  `voteid` mediumint(8) NOT NULL,
  PRIMARY KEY (`id`),
  KEY `mainindex` (`typeid`,`flag`)
) ENGINE=MyISAM DEFAULT CHARSET=utf8;

LOCK TABLES `cms_archives` WRITE;
INSERT INTO `cms_archives` VALUES (1,2,'h,c',120,'It\'s a \"tea\" set\\ok\n',1640000000,0),
(2,2,NULL,7,'第二篇',1640086400,0);
INSERT INTO `cms_archives` (`id`,`typeid`,`flag`,`click`,`title`) VALUES (3,1,'b,x,p','','Third');
UNLOCK TABLES;

INSERT INTO `cms_addonarticle` VALUES (1,2,'<p>first\r\nline</p>','','','127.0.0.1'),(2,2,0x3C703E68657820626F64793C2F703E,'','',_utf8'10.0.0.1');

-- The links: the site has none.
DROP TABLE IF EXISTS `cms_flink`;
CREATE TABLE `cms_flink` (
  `id` smallint(5) unsigned NOT NULL AUTO_INCREMENT,
  `sortrank` smallint(6) NOT NULL DEFAULT '0',
  `url` char(60) NOT NULL DEFAULT '',
  `webname` char(30) NOT NULL DEFAULT '',
  PRIMARY KEY (`id`)
) ENGINE=MyISAM DEFAULT CHARSET=utf8;

# Settings: the site's name and its folder.
INSERT INTO `cms_sysconfig` VALUES (7,'cfg_webname','网站名称',1,'string','茶香小铺'),(2,'cfg_cmspath','DedeCMS安装目录',2,'string','shop/');

/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;
-- Dump completed on 2022-02-01 10:00:00
